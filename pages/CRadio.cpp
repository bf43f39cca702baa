#include "pages/CRadio.h"

#include "adapter/CCardAdapter.h"
#include "platform/framework/ComboBox.h"
#include "platform/framework/DataExchange.h"

using namespace resources::template142;

namespace {

// The channel list offers channels 1 to 13; entry n - 1 is channel n.
constexpr int FIRST_TWO_DIGIT_CHANNEL = 10;
constexpr int LAST_CHANNEL = 13;

int DigitValue(char16_t c)
{
    return c >= u'0' && c <= u'9' ? c - u'0' : -1;
}

} // namespace

CRadio::CRadio() : CPropertyPage(IDD)
{}

CRadio::~CRadio() = default;

BEGIN_MESSAGE_MAP(CRadio, CPropertyPage)
ON_BN_CLICKED(IDC_RADIO_OFF, OnRadioOff)
ON_BN_CLICKED(IDC_RADIO_ON, OnRadioOn)
ON_CBN_SELCHANGE(IDC_CHANNEL, OnChannelChange)
ON_CBN_SELCHANGE(IDC_POWER_SAVING, OnPowerSavingChange)
END_MESSAGE_MAP()

void CRadio::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_RADIO_OFF, m_nRadio);
}

BOOL CRadio::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    return TRUE;
}

BOOL CRadio::OnSetActive()
{
    if (m_pAdapter != nullptr)
        LoadStoredSettings();
    return CPropertyPage::OnSetActive();
}

// A single character is a channel of one digit; "0" (or a non-digit, which counts as 0) selects nothing.
std::optional<int> CRadio::ChannelEntryOf(const CString& stored)
{
    if (stored.GetLength() == 1) {
        const int digit = DigitValue(stored[0]);
        return (digit < 0 ? 0 : digit) - 1;
    }
    if (stored.GetLength() == 2) {
        const int tens = DigitValue(stored[0]);
        const int units = DigitValue(stored[1]);
        if (tens < 0 || units < 0)
            return std::nullopt;
        const int channel = tens * 10 + units;
        if (channel >= FIRST_TWO_DIGIT_CHANNEL && channel <= LAST_CHANNEL)
            return channel - 1;
    }
    return std::nullopt;
}

std::optional<int> CRadio::PowerModeEntryOf(const CString& stored)
{
    if (stored == u"0")
        return 0;
    if (stored == u"1")
        return 1;
    if (stored == u"2")
        return 2;
    return std::nullopt;
}

CString CRadio::ReadStored(const char16_t* name)
{
    CString value;
    m_pAdapter->ReadParameter(name, &value, FALSE);
    return value;
}

// The stored values, not the card's state: a radio switched off elsewhere shows as stored here.
void CRadio::LoadStoredSettings()
{
    const CString channel = ReadStored(CHANNEL);
    const CString radioOn = ReadStored(RADIO_ON);
    const CString powerMode = ReadStored(POWER_MODE);
    if (const std::optional<int> entry = ChannelEntryOf(channel))
        ChannelList()->SetCurSel(*entry);
    m_nRadio = radioOn == u"1" ? 1 : 0;
    if (const std::optional<int> entry = PowerModeEntryOf(powerMode))
        PowerSavingList()->SetCurSel(*entry);
    UpdateData(FALSE);
}

// Switching off, the stored value is written before the card is asked; switching on goes the other way round.
void CRadio::OnRadioOff()
{
    if (m_pAdapter == nullptr)
        return;
    m_pAdapter->WriteParameter(RADIO_ON, u"0", FALSE);
    m_pAdapter->SetRadioState(0);
}

void CRadio::OnRadioOn()
{
    if (m_pAdapter == nullptr)
        return;
    m_pAdapter->SetRadioState(1);
    m_pAdapter->WriteParameter(RADIO_ON, u"1", FALSE);
}

// Only stored: the driver tunes to the channel when it starts.
void CRadio::OnChannelChange()
{
    const CString text = FormatString(u"%d", ChannelList()->GetCurSel() + 1);
    if (m_pAdapter != nullptr)
        m_pAdapter->WriteParameter(CHANNEL, text, FALSE);
}

// Only stored: the driver applies the power-saving mode when it starts.
void CRadio::OnPowerSavingChange()
{
    const CString text = FormatString(u"%d", PowerSavingList()->GetCurSel());
    if (m_pAdapter != nullptr)
        m_pAdapter->WriteParameter(POWER_MODE, text, FALSE);
}

CComboBox* CRadio::ChannelList() const
{
    return static_cast<CComboBox*>(GetDlgItem(IDC_CHANNEL));
}

CComboBox* CRadio::PowerSavingList() const
{
    return static_cast<CComboBox*>(GetDlgItem(IDC_POWER_SAVING));
}
