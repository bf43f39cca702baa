// CPropertyPage: a dialog template shown as one page of a property sheet. Its window is created the
// first time the sheet activates it: OnInitDialog runs then, followed by OnSetActive. Every later switch
// to the page runs OnSetActive, every switch away from it OnKillActive.
#pragma once

#include "platform/framework/Dialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    CPropertyPage();
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);
    ~CPropertyPage() override;

    // The page becomes the active page. Returns TRUE.
    virtual BOOL OnSetActive();
    // The page stops being the active page. Transfers the controls into the members and returns the
    // result; FALSE keeps the page active.
    virtual BOOL OnKillActive();

    // The tab caption: the caption of the page's template.
    CString GetCaption() const;
    CPropertySheet* GetSheet() const { return m_sheet; }

    // Property pages end through their sheet; these do nothing on a page.
    void OnOK() override;
    void OnCancel() override;

private:
    friend class CPropertySheet;
    CPropertySheet* m_sheet = nullptr;
};
