// The card's answers to requests, one family of OIDs per source file. A handler sees a buffer of exactly
// the OID's fixed length (its length was checked before), already zero-filled for a query's reply, and
// returns the NDIS status. Adding an OID touches only its family's file.
#pragma once

#include "driver/card/CardModel.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/NdisStatus.h"

#include <cstdint>
#include <span>
#include <vector>

namespace driver {

// in: the caller's buffer (a query may carry a selector in it); out: the reply, fixed length.
using In = std::span<const std::uint8_t>;
using Out = std::span<std::uint8_t>;
using QueryHandler = std::uint32_t (*)(CardModel& card, In in, Out out);
using SetHandler = std::uint32_t (*)(CardModel& card, In in, std::uint32_t oid);

struct OidHandler {
    std::uint32_t oid = 0;
    QueryHandler query = nullptr;
    SetHandler set = nullptr;
};

void AddLinkOids(std::vector<OidHandler>& table);
void AddSurveyOids(std::vector<OidHandler>& table);
void AddRadioOids(std::vector<OidHandler>& table);
void AddStatisticsOids(std::vector<OidHandler>& table);
void AddRegisterOids(std::vector<OidHandler>& table);
void AddDiagnosticOids(std::vector<OidHandler>& table);

// A reply of one little-endian word.
inline std::uint32_t Word(Out out, std::uint32_t value)
{
    ndis::put_le32(out, 0, value);
    return ndis::NDIS_STATUS_SUCCESS;
}

// A word of the card's settings, answered as it stands.
template <std::uint32_t CardSettings::*Member>
std::uint32_t QuerySettingsWord(CardModel& card, In, Out out)
{
    return Word(out, card.settings().*Member);
}

// A word of the card's settings, taken when it lies within [Low, High] and refused as invalid data if not.
template <std::uint32_t CardSettings::*Member, std::uint32_t Low = 0, std::uint32_t High = 0xFFFFFFFF>
std::uint32_t SetSettingsWord(CardModel& card, In in, std::uint32_t)
{
    const std::uint32_t word = ndis::get_le32(in, 0);
    bool inRange = word <= High;
    if constexpr (Low > 0)
        inRange = inRange && word >= Low;
    if (!inRange)
        return ndis::NDIS_STATUS_INVALID_DATA;
    card.settings().*Member = word;
    return ndis::NDIS_STATUS_SUCCESS;
}

// The handler of an OID, or null when the card does not know it.
const OidHandler* FindOidHandler(std::uint32_t oid);

} // namespace driver
