// The request contract both cards keep, checked over the whole OID table: an OID a miniport answers in a
// direction answers with the table's fixed length, and any other length gets NDIS_STATUS_INVALID_LENGTH
// with the bytes needed before anything is done; an OID it does not answer gets NDIS_STATUS_NOT_SUPPORTED,
// whatever its length.
//
// One source file of a test executable includes it and instantiates MiniportConformanceTest with its
// cards: INSTANTIATE_TEST_SUITE_P(Name, MiniportConformanceTest, testing::Values(test::conformance::Card{...})).
#pragma once

#include "driver/Miniport.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test::conformance {

// Whether the miniport answers the OID in the direction (ndis::NDIS_REQUEST_QUERY or _SET).
using Answers = std::function<bool(const ndis::OidInfo& info, std::uint32_t type)>;

inline driver::MiniportReply Send(driver::Miniport& miniport, std::uint32_t type, std::uint32_t oid,
                                  std::vector<std::uint8_t> data)
{
    driver::MiniportReply reply;
    bool completed = false;
    miniport.Request({type, oid, static_cast<std::uint32_t>(data.size()), std::move(data)},
                     [&](driver::MiniportReply r) {
                         reply = std::move(r);
                         completed = true;
                     });
    EXPECT_TRUE(completed) << "the miniport keeps no request of the table pending";
    return reply;
}

inline void ExpectNotSupported(const driver::MiniportReply& reply)
{
    EXPECT_EQ(reply.status, ndis::NDIS_STATUS_NOT_SUPPORTED);
    EXPECT_EQ(reply.bytesDone, 0u);
    EXPECT_TRUE(reply.data.empty());
}

inline void EveryQueryGetsItsFixedLength(driver::Miniport& miniport, const Answers& answers)
{
    for (const ndis::OidInfo& info : ndis::OID_TABLE) {
        if (!ndis::IsQueryKind(info.kind))
            continue;
        SCOPED_TRACE(info.comment);
        const driver::MiniportReply reply = Send(miniport, ndis::NDIS_REQUEST_QUERY, info.oid,
                                                 std::vector<std::uint8_t>(info.length));
        if (!answers(info, ndis::NDIS_REQUEST_QUERY)) {
            ExpectNotSupported(reply);
            continue;
        }
        EXPECT_EQ(reply.status, ndis::NDIS_STATUS_SUCCESS);
        EXPECT_EQ(reply.bytesDone, info.length);
        EXPECT_EQ(reply.data.size(), info.length);
    }
}

// Zeros may be out of range for some settings, or refused by what stands behind the miniport; it must
// still know the request.
inline void EverySetIsKnown(driver::Miniport& miniport, const Answers& answers)
{
    for (const ndis::OidInfo& info : ndis::OID_TABLE) {
        if (!ndis::IsSetKind(info.kind))
            continue;
        SCOPED_TRACE(info.comment);
        const driver::MiniportReply reply = Send(miniport, ndis::NDIS_REQUEST_SET, info.oid,
                                                 std::vector<std::uint8_t>(info.length, 0));
        if (!answers(info, ndis::NDIS_REQUEST_SET)) {
            ExpectNotSupported(reply);
            continue;
        }
        EXPECT_NE(reply.status, ndis::NDIS_STATUS_NOT_SUPPORTED);
        EXPECT_NE(reply.status, ndis::NDIS_STATUS_INVALID_LENGTH);
    }
}

inline void AShortQueryBufferGetsInvalidLength(driver::Miniport& miniport, const Answers& answers)
{
    for (const ndis::OidInfo& info : ndis::OID_TABLE) {
        if (!ndis::IsQueryKind(info.kind) || info.length == 0)
            continue;
        SCOPED_TRACE(info.comment);
        const driver::MiniportReply reply = Send(miniport, ndis::NDIS_REQUEST_QUERY, info.oid,
                                                 std::vector<std::uint8_t>(info.length - 1));
        if (!answers(info, ndis::NDIS_REQUEST_QUERY)) {
            ExpectNotSupported(reply);
            continue;
        }
        EXPECT_EQ(reply.status, ndis::NDIS_STATUS_INVALID_LENGTH);
        EXPECT_EQ(reply.bytesNeeded, info.length);
        EXPECT_EQ(reply.bytesDone, 0u);
        EXPECT_TRUE(reply.data.empty());
    }
}

inline void ASetOfAnotherLengthGetsInvalidLength(driver::Miniport& miniport, const Answers& answers)
{
    for (const ndis::OidInfo& info : ndis::OID_TABLE) {
        if (!ndis::IsSetKind(info.kind))
            continue;
        std::vector<std::uint32_t> lengths{info.length + 1};
        if (info.length > 0)
            lengths.push_back(info.length - 1);
        for (const std::uint32_t length : lengths) {
            SCOPED_TRACE(std::string(info.comment) + ", length " + std::to_string(length));
            const driver::MiniportReply reply = Send(miniport, ndis::NDIS_REQUEST_SET, info.oid,
                                                     std::vector<std::uint8_t>(length, 0xFF));
            if (!answers(info, ndis::NDIS_REQUEST_SET)) {
                ExpectNotSupported(reply);
                continue;
            }
            EXPECT_EQ(reply.status, ndis::NDIS_STATUS_INVALID_LENGTH);
            EXPECT_EQ(reply.bytesNeeded, info.length);
        }
    }
}

// A miniport under test, what it answers, and after the refused sets of another length a check that it
// left everything as it was.
struct Subject {
    std::shared_ptr<driver::Miniport> miniport;
    Answers answers;
    std::function<void()> expectUnchanged;
};

struct Card {
    const char* name;
    Subject (*make)();
};

class MiniportConformanceTest : public testing::TestWithParam<Card> {
protected:
    void SetUp() override { subject = GetParam().make(); }

    Subject subject;
};

TEST_P(MiniportConformanceTest, AnswersEveryQueryItKnowsWithItsFixedLength)
{
    EveryQueryGetsItsFixedLength(*subject.miniport, subject.answers);
}

TEST_P(MiniportConformanceTest, KnowsEverySetItAnswers)
{
    EverySetIsKnown(*subject.miniport, subject.answers);
}

TEST_P(MiniportConformanceTest, AShortQueryBufferGetsInvalidLengthWithTheBytesNeeded)
{
    AShortQueryBufferGetsInvalidLength(*subject.miniport, subject.answers);
}

TEST_P(MiniportConformanceTest, ASetOfAnotherLengthGetsInvalidLengthAndChangesNothing)
{
    ASetOfAnotherLengthGetsInvalidLength(*subject.miniport, subject.answers);
    subject.expectUnchanged();
}

inline std::string CardName(const testing::TestParamInfo<Card>& info)
{
    return info.param.name;
}

} // namespace test::conformance
