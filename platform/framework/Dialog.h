// CDialog: a window built from a dialog template (DialogTemplate.h), run modally with DoModal or created
// modeless with Create. A modal run ends through EndDialog, once: later calls of EndDialog or OnOK while
// the dialog is ending have no effect.
#pragma once

#include "platform/framework/Wnd.h"

class CDialog : public CWnd {
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Creates the window, runs OnInitDialog, shows it and runs the message loop until EndDialog; then
    // destroys the window and returns the result (-1 when the template is missing). Without a parent the
    // application's main window owns the dialog.
    virtual INT_PTR DoModal();
    // Creates the window modeless (shown when the template has WS_VISIBLE or after ShowWindow).
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL Create(CWnd* parent = nullptr) { return Create(m_templateId, parent); }

    // Ends a modal run with result; a modeless dialog is hidden. Has no effect while the dialog is
    // already ending or being destroyed.
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    // Transfers the controls into the members; ends with IDOK when that succeeds.
    virtual void OnOK();
    virtual void OnCancel();

    UINT GetTemplateId() const { return m_templateId; }
    BOOL IsEnding() const { return m_ending ? TRUE : FALSE; }
    int GetResult() const { return m_result; }

protected:
    void SetTemplateId(UINT templateId) { m_templateId = templateId; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL CreateFromTemplate(CWnd* parent, BOOL modal);

    UINT m_templateId = 0;
    CWnd* m_pParentWnd = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    afx_msg void OnIdOk();
    afx_msg void OnIdCancel();

    bool m_modal = false;
    bool m_ending = false;
    int m_result = 0;
};
