// The engineering pages on a scripted card whose register requests are served by a small register file:
// baseband register i holds (7 i + 3) mod 256, MAC register a holds 0x10000 + a, EEPROM word i holds
// 0xA000 + i, and the EEPROM reports eepromBytes bytes. Writes land in the register file. One page at a
// time is shown in a sheet, on the virtual clock, with the wait cursor and the file dialog recorded.
#pragma once

#include "engineering/CBBCR.h"
#include "engineering/CEEPRomAccess.h"
#include "engineering/CMCR.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/VirtualLoop.h"
#include "platform/framework/WaitCursor.h"
#include "tests/support/AdapterTest.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test {

// What the scripted card's registers hold; shared with the miniport's handlers.
struct RegisterFile {
    std::array<std::uint8_t, 256> bbcr{};
    std::map<std::uint32_t, std::uint32_t> mcr;
    std::vector<std::uint16_t> eeprom;
    std::uint16_t eepromBytes = 256;
    // Every EEPROM word written, in order: index and value.
    std::vector<std::pair<int, std::uint16_t>> eepromWrites;
};

std::uint8_t InitialBbcr(int index);
std::uint32_t InitialMcr(std::uint32_t address);
std::uint16_t InitialEeprom(int index);

// The lines of a dump, split at "\r\n"; a final line break gives no empty last line.
std::vector<std::u16string> Lines(const CString& text);
std::u16string Upper(std::u16string text);

class EngineeringPageTest : public AdapterTest {
protected:
    EngineeringPageTest();
    ~EngineeringPageTest() override;

    // Wires page to the adapter (or to none) and shows it alone in a sheet.
    void Open(CPropertyPage& page, CPageWiring& wiring, bool withAdapter = true);
    void OpenBbcr(bool withAdapter = true) { Open(bbcr, bbcr, withAdapter); }
    void OpenMcr(bool withAdapter = true) { Open(mcr, mcr, withAdapter); }
    void OpenEeprom(bool withAdapter = true) { Open(eeprom, eeprom, withAdapter); }

    // The user's typing and clicks on the open page; false when the control refused.
    bool Type(int id, const char16_t* text);
    bool Click(int id);
    CString Text(int id);
    // Requests of oid of one kind, in order.
    std::vector<RecordedRequest> Sets(std::uint32_t oid) const;
    std::vector<RecordedRequest> Queries(std::uint32_t oid) const;

    std::shared_ptr<RegisterFile> registers = std::make_shared<RegisterFile>();
    fw::VirtualLoop loop;
    fw::WaitCursorRecorder cursor;
    fw::FileDialogRecorder files;
    CBBCR bbcr;
    CMCR mcr;
    CEEPRomAccess eeprom;
    CPropertySheet sheet;
    CPropertyPage* shown = nullptr;

private:
    void ServeRegisters();
};

} // namespace test
