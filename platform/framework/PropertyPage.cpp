/*
 * Gives pages their default answers to the sheet: activation changes nothing, and leaving depends
 * on the data transfer.
 */
#include "platform/framework/PropertyPage.h"

#include "platform/framework/DialogTemplate.h"

CPropertyPage::CPropertyPage() = default;

CPropertyPage::CPropertyPage(UINT templateId, UINT) : CDialog(templateId, nullptr)
{}

CPropertyPage::~CPropertyPage() = default;

BOOL CPropertyPage::OnSetActive()
{
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

CString CPropertyPage::GetCaption() const
{
    // Looked up by template identifier, so it works before the page has a window.
    const fw::DialogTemplate* dialogTemplate = fw::FindDialogTemplate(m_templateId);
    return dialogTemplate ? dialogTemplate->caption : CString();
}

void CPropertyPage::OnOK()
{}

void CPropertyPage::OnCancel()
{}
