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

using Lengths = std::vector<std::uint32_t>;

// Sends every OID of the table that has the direction `type`, once with each of `lengthsOf(info)` bytes of
// `fill`. An OID the miniport does not answer in that direction must be not supported; `check` judges the
// reply of any other.
inline void ForEachOid(driver::Miniport& miniport, const Answers& answers, std::uint32_t type, std::uint8_t fill,
                       const std::function<Lengths(const ndis::OidInfo&)>& lengthsOf,
                       const std::function<void(const ndis::OidInfo&, const driver::MiniportReply&)>& check)
{
    for (const ndis::OidInfo& info : ndis::OID_TABLE) {
        if (type == ndis::NDIS_REQUEST_QUERY ? !ndis::IsQueryKind(info.kind) : !ndis::IsSetKind(info.kind))
            continue;
        for (const std::uint32_t length : lengthsOf(info)) {
            SCOPED_TRACE(std::string(info.comment) + ", length " + std::to_string(length));
            const driver::MiniportReply reply = Send(miniport, type, info.oid, std::vector<std::uint8_t>(length, fill));
            if (answers(info, type))
                check(info, reply);
            else
                ExpectNotSupported(reply);
        }
    }
}

inline void EveryQueryGetsItsFixedLength(driver::Miniport& miniport, const Answers& answers)
{
    ForEachOid(
        miniport, answers, ndis::NDIS_REQUEST_QUERY, 0, [](const ndis::OidInfo& info) { return Lengths{info.length}; },
        [](const ndis::OidInfo& info, const driver::MiniportReply& reply) {
            EXPECT_EQ(reply.status, ndis::NDIS_STATUS_SUCCESS);
            EXPECT_EQ(reply.bytesDone, info.length);
            EXPECT_EQ(reply.data.size(), info.length);
        });
}

// Zeros may be out of range for some settings, or refused by what stands behind the miniport; it must
// still know the request.
inline void EverySetIsKnown(driver::Miniport& miniport, const Answers& answers)
{
    ForEachOid(
        miniport, answers, ndis::NDIS_REQUEST_SET, 0, [](const ndis::OidInfo& info) { return Lengths{info.length}; },
        [](const ndis::OidInfo&, const driver::MiniportReply& reply) {
            EXPECT_NE(reply.status, ndis::NDIS_STATUS_NOT_SUPPORTED);
            EXPECT_NE(reply.status, ndis::NDIS_STATUS_INVALID_LENGTH);
        });
}

inline void AShortQueryBufferGetsInvalidLength(driver::Miniport& miniport, const Answers& answers)
{
    ForEachOid(
        miniport, answers, ndis::NDIS_REQUEST_QUERY, 0,
        [](const ndis::OidInfo& info) { return info.length == 0 ? Lengths{} : Lengths{info.length - 1}; },
        [](const ndis::OidInfo& info, const driver::MiniportReply& reply) {
            EXPECT_EQ(reply.status, ndis::NDIS_STATUS_INVALID_LENGTH);
            EXPECT_EQ(reply.bytesNeeded, info.length);
            EXPECT_EQ(reply.bytesDone, 0u);
            EXPECT_TRUE(reply.data.empty());
        });
}

inline void ASetOfAnotherLengthGetsInvalidLength(driver::Miniport& miniport, const Answers& answers)
{
    ForEachOid(
        miniport, answers, ndis::NDIS_REQUEST_SET, 0xFF,
        [](const ndis::OidInfo& info) {
            return info.length == 0 ? Lengths{1} : Lengths{info.length + 1, info.length - 1};
        },
        [](const ndis::OidInfo& info, const driver::MiniportReply& reply) {
            EXPECT_EQ(reply.status, ndis::NDIS_STATUS_INVALID_LENGTH);
            EXPECT_EQ(reply.bytesNeeded, info.length);
        });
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

// A request record whose type is neither a query nor a set is refused for every OID, and does nothing.
TEST_P(MiniportConformanceTest, ARequestOfAnotherTypeIsNotSupported)
{
    constexpr std::uint32_t kNeitherType = 7;
    for (const ndis::OidInfo& info : ndis::OID_TABLE) {
        SCOPED_TRACE(info.comment);
        ExpectNotSupported(Send(*subject.miniport, kNeitherType, info.oid, std::vector<std::uint8_t>(info.length)));
    }
    subject.expectUnchanged();
}

inline std::string CardName(const testing::TestParamInfo<Card>& info)
{
    return info.param.name;
}

} // namespace test::conformance
