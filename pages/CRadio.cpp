#include "pages/CRadio.h"

#include "adapter/CCardAdapter.h"
#include "platform/framework/ComboBox.h"
#include "platform/framework/DataExchange.h"
#include "readings/RadioSettings.h"

using namespace resources::radio_template142;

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
    return readings::PowerModeEntryOf(stored);
}

CString CRadio::ReadStored(const char16_t* name)
{
    CString value;
    m_pAdapter->ReadParameter(name, &value, FALSE);
    return value;
}

// The card's own driver applies the stored values when it starts, so they are shown, not the card's state:
// a radio switched off elsewhere shows as stored here. A kernel's card shows the kernel's state.
void CRadio::LoadStoredSettings()
{
    const CString channel = ReadStored(CHANNEL);
    const readings::RadioSettings settings = readings::ReadRadioSettings(*m_pAdapter);
    if (const std::optional<int> entry = ChannelEntryOf(channel))
        ChannelList()->SetCurSel(*entry);
    m_nRadio = settings.radioOn;
    if (settings.powerIndex)
        PowerSavingList()->SetCurSel(*settings.powerIndex);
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

// Only stored: the card's own driver applies the power-saving mode when it starts. A kernel's card takes
// it at once, and one that did not shows again what it has.
void CRadio::OnPowerSavingChange()
{
    if (m_pAdapter != nullptr && !readings::ApplyPowerSaving(*m_pAdapter, PowerSavingList()->GetCurSel()))
        LoadStoredSettings();
}

CComboBox* CRadio::ChannelList() const
{
    return static_cast<CComboBox*>(GetDlgItem(IDC_CHANNEL));
}

CComboBox* CRadio::PowerSavingList() const
{
    return static_cast<CComboBox*>(GetDlgItem(IDC_POWER_SAVING));
}
