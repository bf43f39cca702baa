// The MAC-register page: reads and writes the card's MAC control registers one 32-bit word at a time
// through the adapter, and dumps addresses 0x000 to 0x4FC. Address and data are hexadecimal.
#pragma once

#include "pages/CUtilityPage.h"
#include "platform/framework/Edit.h"
#include "platform/win/CString.h"

class CMCR : public CUtilityPage {
public:
    enum { IDD = 132 };

    // "Read All" dumps the registers below this address, four to a line.
    static constexpr DWORD DUMP_END = 0x500;
    static constexpr DWORD REGISTER_BYTES = 4;
    static constexpr DWORD LINE_BYTES = 16;

    CMCR();
    ~CMCR() override;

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

    CString m_strIndex;
    CString m_strData;
    CString m_strOutput;
    CEdit m_OutputBox;
};
