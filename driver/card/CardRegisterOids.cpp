// Register access: baseband and MAC control registers, the fourth register space and the EEPROM. A read
// is a set that selects the register, then a query that returns the request with the value filled in.
#include "driver/card/CardOids.h"

#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"

namespace driver {

namespace {

using ndis::get_le16;
using ndis::get_le32;
using ndis::NDIS_STATUS_INVALID_DATA;
using ndis::NDIS_STATUS_SUCCESS;
using ndis::put_le16;
using ndis::put_le32;
using In = std::span<const std::uint8_t>;
using Out = std::span<std::uint8_t>;

constexpr std::uint8_t kWrite = 0;
constexpr std::uint8_t kRead = 1;
constexpr std::uint8_t kTargetSize = 0;
constexpr std::uint8_t kTargetWord = 1;

std::uint32_t SetBaseband(CardModel& card, In in, std::uint32_t)
{
    const std::uint8_t operation = in[0];
    const std::uint8_t index = in[1];
    if (operation > kRead || !card.registers().ReadBaseband(index))
        return NDIS_STATUS_INVALID_DATA;
    if (operation == kWrite)
        card.registers().WriteBaseband(index, in[2]);
    card.selections().basebandOperation = operation;
    card.selections().basebandIndex = index;
    return NDIS_STATUS_SUCCESS;
}

std::uint32_t QueryBaseband(CardModel& card, In, Out out)
{
    const Selections& s = card.selections();
    out[0] = s.basebandOperation;
    out[1] = s.basebandIndex;
    out[2] = card.registers().ReadBaseband(s.basebandIndex).value_or(0);
    return NDIS_STATUS_SUCCESS;
}

std::uint32_t SetMac(CardModel& card, In in, std::uint32_t)
{
    const std::uint8_t operation = in[0];
    const std::uint32_t address = get_le32(in, 4);
    if (operation > kRead || !card.registers().ReadMac(address))
        return NDIS_STATUS_INVALID_DATA;
    if (operation == kWrite)
        card.registers().WriteMac(address, get_le32(in, 8));
    card.selections().macAddress = address;
    return NDIS_STATUS_SUCCESS;
}

std::uint32_t QueryMac(CardModel& card, In, Out out)
{
    const std::uint32_t address = card.selections().macAddress;
    out[0] = kRead;
    put_le32(out, 4, address);
    put_le32(out, 8, card.registers().ReadMac(address).value_or(0));
    return NDIS_STATUS_SUCCESS;
}

std::uint32_t SetAux(CardModel& card, In in, std::uint32_t)
{
    card.registers().WriteAux(in[0], get_le32(in, 4));
    return NDIS_STATUS_SUCCESS;
}

// The query names the register in its own buffer.
std::uint32_t QueryAux(CardModel& card, In in, Out out)
{
    const std::uint8_t address = in.empty() ? 0 : in[0];
    out[0] = address;
    put_le32(out, 4, card.registers().ReadAux(address));
    return NDIS_STATUS_SUCCESS;
}

std::uint32_t SetEeprom(CardModel& card, In in, std::uint32_t)
{
    const std::uint8_t operation = in[0];
    const std::uint8_t target = in[1];
    const std::uint8_t index = in[2];
    if (operation > kRead || target > kTargetWord || (operation == kWrite && target == kTargetSize))
        return NDIS_STATUS_INVALID_DATA;
    if (target == kTargetWord && !card.registers().ReadEeprom(index))
        return NDIS_STATUS_INVALID_DATA;
    if (operation == kWrite)
        card.registers().WriteEeprom(index, get_le16(in, 4));
    Selections& s = card.selections();
    s.eepromOperation = operation;
    s.eepromTarget = target;
    s.eepromIndex = index;
    return NDIS_STATUS_SUCCESS;
}

std::uint32_t QueryEeprom(CardModel& card, In, Out out)
{
    const Selections& s = card.selections();
    out[0] = s.eepromOperation;
    out[1] = s.eepromTarget;
    out[2] = s.eepromIndex;
    const std::uint16_t data = s.eepromTarget == kTargetSize ? card.registers().EepromBytes()
                                                             : card.registers().ReadEeprom(s.eepromIndex).value_or(0);
    put_le16(out, 4, data);
    return NDIS_STATUS_SUCCESS;
}

} // namespace

void AddRegisterOids(std::vector<OidHandler>& table)
{
    table.insert(table.end(), {
        {ndis::OID_PRIV_BBCR, QueryBaseband, SetBaseband},
        {ndis::OID_PRIV_MCR, QueryMac, SetMac},
        {ndis::OID_PRIV_AUX_REGISTER, QueryAux, SetAux},
        {ndis::OID_PRIV_EEPROM, QueryEeprom, SetEeprom},
    });
}

} // namespace driver
