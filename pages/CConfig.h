// The Status page: the live state of the link (network name, connection, station type, channel, transmit
// rate, the handheld's IP address on this adapter, the card's MAC address, signal and quality bars). It
// polls the adapter with three timers of its own window while it is the active page, and offers "Set AP",
// which opens the shortcut that starts the access-point settings.
#pragma once

#include "adapter/Ndis80211Configuration.h"
#include "pages/CLevelBar.h"
#include "pages/CUtilityPage.h"
#include "platform/ndis/Oids.h"
#include "platform/win/CString.h"
#include "readings/LinkReading.h"
#include "readings/StationTypeText.h"
#include "resources/StatusTemplate130Ids.h"

#include <array>

class CConfig : public CUtilityPage {
public:
    enum { IDD = resources::status_template130::IDD_STATUS };

    // Timers of the page window and their periods in milliseconds.
    static constexpr UINT_PTR LINK_TIMER = 254;
    static constexpr UINT_PTR ADDRESS_TIMER = 255;
    static constexpr UINT_PTR DISCONNECTED_TIMER = 256;
    static constexpr UINT LINK_PERIOD = 5000;
    static constexpr UINT ADDRESS_PERIOD = 6000;
    static constexpr UINT DISCONNECTED_PERIOD = 3000;

    // The shortcut that "Set AP" opens.
    static constexpr const char16_t* SET_AP_SHORTCUT = u"\\My Documents\\CVWLAN_11B Utility\\callnetwork.lnk";

    CConfig();
    ~CConfig() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    // The station type as the timer refreshes show it: 0 infrastructure, 1 ad hoc, 2 access point,
    // anything else empty.
    static CString StationTypeText(int networkType);
    // The access point's mode word of the access-point record: 1 mixed, 2 11g, anything else 11b.
    static CString AccessPointModeText(DWORD mode);

    // The binding name of the adapter chosen in the main dialog.
    CString m_strAdapterName;

    const CLevelBar& GetSignalBar() const { return m_SignalBar; }
    const CLevelBar& GetQualityBar() const { return m_QualityBar; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSetAp();
    afx_msg void OnConfigButton();

    DECLARE_MESSAGE_MAP()

private:
    BOOL IsEngineering() const;
    void ConfigureBar(CLevelBar& bar);
    void InitialRefresh();
    void ShowInitialConnection(const readings::LinkReading& link);
    void ShowConnected(const readings::LinkReading& link);
    void LinkRefresh();
    void ShowLinkConnected();
    void AddressRefresh();
    void ShowAddressOf(const CString& adapterName);
    void DisconnectedDisplay();
    void DisconnectedRefresh();
    void ShowLinkStateText(int linkState);
    // Steps every refresh shares.
    void ShowTimerStationType();
    void ShowChannel();
    void RefreshSsid();
    void ReadStoredSsid();

    CLevelBar m_QualityBar;
    CLevelBar m_SignalBar;
    CString m_strSsid;
    CString m_strProfile;
    CString m_strStatus;
    int m_nChannel = 0;
    CString m_strIp;
    CString m_strMac;
    int m_nSignal = 0;
    int m_nQuality = 0;
    CString m_strSpare;
    int m_bBssidSeen = 0;
    NDIS_802_11_CONFIGURATION m_ChannelConfig;
    readings::StationType m_StationType; // adapter kind, network type, access-point record
    int m_bDisconnectShown = 0;
    CString m_strBssid;
};
