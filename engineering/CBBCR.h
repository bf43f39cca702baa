// The baseband-register page: reads and writes the card's baseband control registers one byte at a time
// through the adapter, and dumps registers 0 to 127. The index box takes a decimal number, the data box a
// hexadecimal one; only the low 8 bits of either reach the card.
#pragma once

#include "pages/CUtilityPage.h"
#include "platform/framework/Edit.h"
#include "platform/win/CString.h"

class CBBCR : public CUtilityPage {
public:
    enum { IDD = 131 };

    // "Read All" dumps this many registers from 0, eight to a line.
    static constexpr int DUMP_REGISTERS = 128;
    static constexpr int REGISTERS_PER_LINE = 8;

    CBBCR();
    ~CBBCR() override;

    const CString& GetOutput() const { return m_strOutput; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnRead();
    afx_msg void OnSet();
    afx_msg void OnReadAll();

    DECLARE_MESSAGE_MAP()

private:
    // Appends the dump to the output field; FALSE (after "Fail to read") when a register cannot be read.
    BOOL ReadDump();

    int m_nIndex = 0;
    CString m_strData;
    CString m_strOutput;
    CEdit m_OutputBox;
};
