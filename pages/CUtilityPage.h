// A page whose window goes only when the utility is closing (the sheet keeps its pages' windows until it
// goes itself): when it goes, the utility ends with it.
#pragma once

#include "pages/PageWiring.h"
#include "platform/framework/PropertyPage.h"

class CUtilityPage : public CPropertyPage, public CPageWiring {
protected:
    explicit CUtilityPage(UINT templateId) : CPropertyPage(templateId) {}

    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
