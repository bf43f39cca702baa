// A register page of engineering mode: reads and writes one register of the card through the adapter, and
// dumps a range of them into its output box. The baseband and MAC register pages are this page with their
// own registers, widths and formats (RegisterPageLayout).
#pragma once

#include "pages/CUtilityPage.h"
#include "platform/framework/Edit.h"
#include "platform/win/CString.h"

// What sets one register page apart from the other.
struct RegisterPageLayout {
    UINT templateId;
    int indexBox;
    int dataBox;
    int outputBox;
    // TRUE: the index box takes a decimal number, which the framework refuses with its own message when
    // it is not one; FALSE: it takes hexadecimal text.
    BOOL decimalIndex;
    const char16_t* dataFormat;       // the data box after a read
    DWORD dumpEnd;                    // "Read All" reads from 0 up to here...
    DWORD dumpStep;                   // ...this far apart...
    DWORD perLine;                    // ...and this many to a line.
    const char16_t* lineLabel;        // the line's first register
    const char16_t* breakBeforeLabel; // put before every label but the first
    const char16_t* valueFormat;
    const char16_t* lastValueFormat; // the line's last value
};

class CRegisterPage : public CUtilityPage {
public:
    const CString& GetOutput() const { return m_strOutput; }

protected:
    explicit CRegisterPage(const RegisterPageLayout& layout);

    // FALSE when the adapter cannot read the register.
    virtual BOOL ReadRegister(DWORD index, DWORD* value) = 0;
    virtual void WriteRegister(DWORD index, DWORD value) = 0;

    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnRead();
    afx_msg void OnSet();
    afx_msg void OnReadAll();

    DECLARE_MESSAGE_MAP()

private:
    DWORD Index() const;
    // Appends the dump to the output field; FALSE (after "Fail to read") when a register cannot be read.
    BOOL ReadDump();

    const RegisterPageLayout& m_Layout;
    int m_nIndex = 0;
    CString m_strIndex;
    CString m_strData;
    CString m_strOutput;
    CEdit m_OutputBox;
};
