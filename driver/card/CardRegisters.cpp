#include "driver/card/CardRegisters.h"

#include <algorithm>

namespace driver {

CardRegisters::CardRegisters(const ScenarioCard& card) : m_initial(card)
{
    // An erased EEPROM reads as all ones.
    m_eeprom.assign(std::max<std::uint32_t>(card.eepromBytes, 2) / 2, 0xFFFF);
    std::copy_n(card.eeprom.begin(), std::min(card.eeprom.size(), m_eeprom.size()), m_eeprom.begin());
    PowerUp();
}

void CardRegisters::PowerUp()
{
    m_baseband.fill(0);
    std::copy_n(m_initial.bbcr.begin(), std::min(m_initial.bbcr.size(), m_baseband.size()), m_baseband.begin());
    m_mac.fill(0);
    for (const ScenarioRegister& r : m_initial.mcr)
        WriteMac(r.address, r.value);
    m_aux.fill(0);
}

std::optional<std::uint8_t> CardRegisters::ReadBaseband(std::uint32_t index) const
{
    if (index >= m_baseband.size())
        return std::nullopt;
    return m_baseband[index];
}

bool CardRegisters::WriteBaseband(std::uint32_t index, std::uint8_t value)
{
    if (index >= m_baseband.size())
        return false;
    m_baseband[index] = value;
    return true;
}

std::optional<std::uint32_t> CardRegisters::ReadMac(std::uint32_t address) const
{
    if (address % 4 != 0 || address > kLastMacRegister)
        return std::nullopt;
    return m_mac[address / 4];
}

bool CardRegisters::WriteMac(std::uint32_t address, std::uint32_t value)
{
    if (address % 4 != 0 || address > kLastMacRegister)
        return false;
    m_mac[address / 4] = value;
    return true;
}

std::optional<std::uint16_t> CardRegisters::ReadEeprom(std::uint32_t index) const
{
    if (index >= m_eeprom.size())
        return std::nullopt;
    return m_eeprom[index];
}

bool CardRegisters::WriteEeprom(std::uint32_t index, std::uint16_t value)
{
    if (index >= m_eeprom.size())
        return false;
    m_eeprom[index] = value;
    return true;
}

} // namespace driver
