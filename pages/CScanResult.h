// The Site Survey page: the networks the driver found in its last scan, one row each with name, access
// point address, mode, encryption, channel, signal and supported rates. "&Rescan" asks the driver for a
// new scan, waits a fixed three seconds under the progress dialog and then reads the list once. The
// profiles list and its buttons of the template are hidden and do nothing.
#pragma once

#include "pages/PageWiring.h"
#include "platform/framework/ListCtrl.h"
#include "platform/framework/PropertyPage.h"
#include "platform/ndis/Oids.h"
#include "platform/win/CString.h"
#include "readings/ScanListText.h"
#include "resources/SiteSurveyTemplate135Ids.h"

#include <array>
#include <vector>

class CScanResult : public CPropertyPage, public CPageWiring {
public:
    enum { IDD = resources::site_survey_template135::IDD_SITE_SURVEY };

    // Shown instead of a list whose count is beyond what the buffer holds.
    static constexpr const char16_t* TOO_MANY_NETWORKS = u"listBssid.NumberOfItems > MAX_NUM_SCAN_LIST";

    CScanResult();
    ~CScanResult() override;

    BOOL OnInitDialog() override;

    // Shows the scan list read last: one row per record, then every column sized to its cells and header.
    void FillNetworkList();

protected:
    afx_msg void OnRescan();
    afx_msg void OnNewProfile();
    afx_msg void OnDeleteProfile();
    afx_msg void OnEditProfile();
    afx_msg void OnDblclkNetworks(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    void InsertColumns();
    void FillProfileList();

    std::array<BYTE, ndis::BSSID_LIST_LENGTH> m_ScanList{};
    std::vector<CString> m_ProfileNames;
    CListCtrl* m_pNetworkList = nullptr;
    CListCtrl* m_pProfileList = nullptr;
    readings::SurveyChannelTable m_ChannelFreq;
};
