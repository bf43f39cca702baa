// Data exchange between a dialog's members and its controls, run by UpdateData through DoDataExchange:
//
//   void CConfig::DoDataExchange(CDataExchange* pDX)
//   {
//       CPropertyPage::DoDataExchange(pDX);
//       DDX_Control(pDX, 1011, m_signalBar);
//       DDX_Text(pDX, 1003, m_ssid);
//       DDX_Text(pDX, 1006, m_channel);
//   }
//
// A control text that is not a whole number fails the exchange: the user sees kIntegerMessage (or
// kUnsignedMessage) in a message box, the exchanges after it are skipped and UpdateData returns FALSE.
#pragma once

#include "platform/framework/Wnd.h"

namespace fw {
inline constexpr const char16_t* kIntegerMessage = u"Please enter an integer.";
inline constexpr const char16_t* kUnsignedMessage = u"Please enter a positive integer.";
} // namespace fw

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // Marks the exchange failed and focuses the control that failed.
    void Fail(int failedId);
    BOOL Failed() const { return m_failed ? TRUE : FALSE; }

private:
    bool m_failed = false;
};

void DDX_Text(CDataExchange* pDX, int id, CString& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
void DDX_Text(CDataExchange* pDX, int id, long& value);
void DDX_Text(CDataExchange* pDX, int id, unsigned long& value);
// Attaches control to the dialog's control id the first time (SubclassDlgItem).
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
// Selected index of a combo box (-1: none).
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
// Index of the checked button in the radio group that begins at id (-1: none).
void DDX_Radio(CDataExchange* pDX, int id, int& value);
// Check state of a check box (BST_UNCHECKED, BST_CHECKED).
void DDX_Check(CDataExchange* pDX, int id, int& value);
