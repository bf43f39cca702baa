// Register access: baseband and MAC control registers, the fourth register space and the EEPROM. A read
// is a set that selects the register, then a query that returns the request with the value filled in.
#include "driver/card/CardOids.h"

#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/ndis/RecordOffsets.h"

namespace driver {

namespace {

std::uint32_t SetBaseband(CardModel& card, In in, std::uint32_t)
{
    const std::uint8_t operation = in[0];
    const std::uint8_t index = in[1];
    if (operation > ndis::REGISTER_READ || !card.registers().ReadBaseband(index))
        return ndis::NDIS_STATUS_INVALID_DATA;
    if (operation == ndis::REGISTER_WRITE)
        card.registers().WriteBaseband(index, in[2]);
    card.selections().basebandOperation = operation;
    card.selections().basebandIndex = index;
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t QueryBaseband(CardModel& card, In, Out out)
{
    const Selections& s = card.selections();
    out[0] = s.basebandOperation;
    out[1] = s.basebandIndex;
    out[2] = card.registers().ReadBaseband(s.basebandIndex).value_or(0);
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t SetMac(CardModel& card, In in, std::uint32_t)
{
    const std::uint8_t operation = in[0];
    const std::uint32_t address = ndis::get_le32(in, ndis::MCR_ADDRESS_AT);
    if (operation > ndis::REGISTER_READ || !card.registers().ReadMac(address))
        return ndis::NDIS_STATUS_INVALID_DATA;
    if (operation == ndis::REGISTER_WRITE)
        card.registers().WriteMac(address, ndis::get_le32(in, ndis::MCR_VALUE_AT));
    card.selections().macAddress = address;
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t QueryMac(CardModel& card, In, Out out)
{
    const std::uint32_t address = card.selections().macAddress;
    out[0] = ndis::REGISTER_READ;
    ndis::put_le32(out, ndis::MCR_ADDRESS_AT, address);
    ndis::put_le32(out, ndis::MCR_VALUE_AT, card.registers().ReadMac(address).value_or(0));
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t SetAux(CardModel& card, In in, std::uint32_t)
{
    card.registers().WriteAux(in[0], ndis::get_le32(in, ndis::AUX_VALUE_AT));
    return ndis::NDIS_STATUS_SUCCESS;
}

// The query names the register in its own buffer.
std::uint32_t QueryAux(CardModel& card, In in, Out out)
{
    const std::uint8_t address = in.empty() ? 0 : in[0];
    out[0] = address;
    ndis::put_le32(out, ndis::AUX_VALUE_AT, card.registers().ReadAux(address));
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t SetEeprom(CardModel& card, In in, std::uint32_t)
{
    const std::uint8_t operation = in[0];
    const std::uint8_t target = in[1];
    const std::uint8_t index = in[2];
    if (operation > ndis::REGISTER_READ || target > ndis::EEPROM_TARGET_WORD ||
        (operation == ndis::REGISTER_WRITE && target == ndis::EEPROM_TARGET_SIZE))
        return ndis::NDIS_STATUS_INVALID_DATA;
    if (target == ndis::EEPROM_TARGET_WORD && !card.registers().ReadEeprom(index))
        return ndis::NDIS_STATUS_INVALID_DATA;
    if (operation == ndis::REGISTER_WRITE)
        card.registers().WriteEeprom(index, ndis::get_le16(in, ndis::EEPROM_DATA_AT));
    Selections& s = card.selections();
    s.eepromOperation = operation;
    s.eepromTarget = target;
    s.eepromIndex = index;
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t QueryEeprom(CardModel& card, In, Out out)
{
    const Selections& s = card.selections();
    out[0] = s.eepromOperation;
    out[1] = s.eepromTarget;
    out[2] = s.eepromIndex;
    const std::uint16_t data = s.eepromTarget == ndis::EEPROM_TARGET_SIZE
        ? card.registers().EepromBytes()
        : card.registers().ReadEeprom(s.eepromIndex).value_or(0);
    ndis::put_le16(out, ndis::EEPROM_DATA_AT, data);
    return ndis::NDIS_STATUS_SUCCESS;
}

} // namespace

void AddRegisterOids(std::vector<OidHandler>& table)
{
    table.insert(table.end(),
                 {
                     {ndis::OID_PRIV_BBCR, QueryBaseband, SetBaseband},
                     {ndis::OID_PRIV_MCR, QueryMac, SetMac},
                     {ndis::OID_PRIV_AUX_REGISTER, QueryAux, SetAux},
                     {ndis::OID_PRIV_EEPROM, QueryEeprom, SetEeprom},
                 });
}

} // namespace driver
