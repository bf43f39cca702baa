// The Configuration dialog: a connection setting (profile name, network type, SSID, channel, desired rate,
// hidden SSID) loaded from the card, and "Apply", which sends the card a fixed infrastructure setting with
// the SSID that was loaded. Whoever opens it sets the mode (and, if wanted, the members) first; the
// members are kept from one run to the next.
#pragma once

#include "pages/PageWiring.h"
#include "platform/framework/Dialog.h"
#include "platform/win/CString.h"
#include "resources/ConfigurationTemplate141Ids.h"

class CProfileDlg : public CDialog, public CPageWiring {
public:
    enum { IDD = resources::configuration_template141::IDD_CONFIGURATION };

    // How the dialog is opened. Any other mode behaves as MODE_EDIT.
    static constexpr int MODE_EDIT = 0;       // edit the current setting
    static constexpr int MODE_NEW = 4;        // a new profile: nothing is loaded
    static constexpr int MODE_RESTRICTED = 5; // only the profile name and the rate may change
    static constexpr int MODE_REREAD = 6;     // edit the current setting, the SSID read again

    // Network types, as the list offers them.
    static constexpr int NETWORK_INFRASTRUCTURE = 0;
    static constexpr int NETWORK_AD_HOC = 1;
    static constexpr int NETWORK_ACCESS_POINT = 2;

    CProfileDlg();
    ~CProfileDlg() override;

    BOOL OnInitDialog() override;

    int m_nMode = MODE_EDIT;
    int m_nHighChannel = 14;
    int m_nLowChannel = 1;
    CString m_strProfileName;
    int m_nNetworkType = NETWORK_INFRASTRUCTURE;
    CString m_strSsid;
    int m_nChannelIndex = 0;
    int m_nDesiredRate = 0;
    int m_bHiddenSsid = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnNetworkTypeChange();
    afx_msg void OnApply();

    DECLARE_MESSAGE_MAP()

private:
    void ShowApplyState();
    void FillLists();
    void FillList(int id, UINT stringId);
    void ApplyMode();
    void LoadCurrentSetting();
    void EnableByNetworkType();
    void EnableControl(int id, BOOL enable);
    void ShowControl(int id, BOOL show);
};
