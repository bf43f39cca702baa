// The MAC-register page: reads and writes the card's MAC control registers one 32-bit word at a time
// through the adapter, and dumps addresses 0x000 to 0x4FC. Address and data are hexadecimal.
#pragma once

#include "engineering/CRegisterPage.h"
#include "resources/McrTemplate132Ids.h"

class CMCR : public CRegisterPage {
public:
    enum { IDD = resources::mcr_template132::IDD_MCR };

    // "Read All" dumps the registers below this address, four to a line.
    static constexpr DWORD DUMP_END = 0x500;
    static constexpr DWORD REGISTER_BYTES = 4;
    static constexpr DWORD LINE_BYTES = 16;

    CMCR();
    ~CMCR() override;

protected:
    // The adapter says nothing about a failed read (the page does) nor about a failed write (nobody does).
    BOOL ReadRegister(DWORD index, DWORD* value) override;
    void WriteRegister(DWORD index, DWORD value) override;
};
