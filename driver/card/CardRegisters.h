// The card's hardware as the diagnostic requests reach it: 128 baseband control registers of one byte,
// the MAC control registers 0x000 to 0x4FC of 32 bits, a fourth space of 256 32-bit registers, and the
// EEPROM of 16-bit words. The registers take their initial values again when the card restarts; the
// EEPROM keeps what was written to it.
#pragma once

#include "driver/card/Scenario.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace driver {

class CardRegisters {
public:
    static constexpr std::size_t kAuxRegisterCount = 256;

    explicit CardRegisters(const ScenarioCard& card);

    // Back to the values the card powers up with; the EEPROM is not touched.
    void PowerUp();

    std::optional<std::uint8_t> ReadBaseband(std::uint32_t index) const;
    bool WriteBaseband(std::uint32_t index, std::uint8_t value);

    std::optional<std::uint32_t> ReadMac(std::uint32_t address) const;
    bool WriteMac(std::uint32_t address, std::uint32_t value);

    std::uint32_t ReadAux(std::uint8_t address) const { return m_aux[address]; }
    void WriteAux(std::uint8_t address, std::uint32_t value) { m_aux[address] = value; }

    std::uint16_t EepromBytes() const { return static_cast<std::uint16_t>(m_eeprom.size() * 2); }
    std::optional<std::uint16_t> ReadEeprom(std::uint32_t index) const;
    bool WriteEeprom(std::uint32_t index, std::uint16_t value);

private:
    ScenarioCard m_initial;
    std::array<std::uint8_t, kBasebandRegisterCount> m_baseband{};
    std::array<std::uint32_t, kLastMacRegister / 4 + 1> m_mac{};
    std::array<std::uint32_t, kAuxRegisterCount> m_aux{};
    std::vector<std::uint16_t> m_eeprom;
};

} // namespace driver
