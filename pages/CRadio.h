// The Radio page: the card's software radio switch and the power-saving mode. The radio switch acts on
// the card at once; the power-saving mode (and the channel, whose list the template keeps hidden) is only
// stored as a driver parameter, which the driver reads when it starts. Every activation shows the stored
// values again.
#pragma once

#include "pages/PageWiring.h"
#include "platform/framework/PropertyPage.h"
#include "platform/ndis/DriverParameters.h"
#include "platform/win/CString.h"
#include "resources/RadioTemplate142Ids.h"

#include <optional>

class CComboBox;

class CRadio : public CPropertyPage, public CPageWiring {
public:
    enum { IDD = resources::radio_template142::IDD_RADIO };

    // The driver parameters the page keeps.
    static constexpr const char16_t* RADIO_ON = ndis::parameter::RADIO_ON;
    static constexpr const char16_t* CHANNEL = ndis::parameter::CHANNEL;
    static constexpr const char16_t* POWER_MODE = ndis::parameter::POWER_MODE;

    CRadio();
    ~CRadio() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    // The channel-list entry a stored "Channel" text selects: an index from 0, -1 for no entry at all,
    // or nothing when the text leaves the list as it is.
    static std::optional<int> ChannelEntryOf(const CString& stored);
    // The power-saving entry a stored "PowerMode" text selects, or nothing.
    static std::optional<int> PowerModeEntryOf(const CString& stored);

    // 0 "Off", 1 "On": the radio-button group that begins at "Off".
    int m_nRadio = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnRadioOff();
    afx_msg void OnRadioOn();
    afx_msg void OnChannelChange();
    afx_msg void OnPowerSavingChange();

    DECLARE_MESSAGE_MAP()

private:
    void LoadStoredSettings();
    CString ReadStored(const char16_t* name);
    CComboBox* ChannelList() const;
    CComboBox* PowerSavingList() const;
};
