#include "pages/CUtilityPage.h"

#include "pages/PageHost.h"

BEGIN_MESSAGE_MAP(CUtilityPage, CPropertyPage)
ON_WM_DESTROY()
END_MESSAGE_MAP()

void CUtilityPage::OnDestroy()
{
    CPropertyPage::OnDestroy();
    if (m_pHost != nullptr)
        m_pHost->EndUtility();
}
