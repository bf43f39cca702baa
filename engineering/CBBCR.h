// The baseband-register page: reads and writes the card's baseband control registers one byte at a time
// through the adapter, and dumps registers 0 to 127. The index box takes a decimal number, the data box a
// hexadecimal one; only the low 8 bits of either reach the card.
#pragma once

#include "engineering/CRegisterPage.h"
#include "resources/BbcrTemplate131Ids.h"

class CBBCR : public CRegisterPage {
public:
    enum { IDD = resources::bbcr_template131::IDD_BBCR };

    // "Read All" dumps this many registers from 0, eight to a line.
    static constexpr int DUMP_REGISTERS = 128;
    static constexpr int REGISTERS_PER_LINE = 8;

    CBBCR();
    ~CBBCR() override;

protected:
    // The adapter reports a failed write itself.
    BOOL ReadRegister(DWORD index, DWORD* value) override;
    void WriteRegister(DWORD index, DWORD value) override;
};
