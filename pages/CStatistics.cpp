#include "pages/CStatistics.h"

#include "adapter/CCardAdapter.h"
#include "platform/framework/DataExchange.h"
#include "platform/win/Prompt.h"
#include "readings/Throughput.h"
#include "readings/TrafficReading.h"

using namespace resources::statistics_template134;

namespace {

// The adapter hands the frame counters out as int; the page counts them as the driver's unsigned words.
int AsInt(UINT value)
{
    return static_cast<int>(value);
}

UINT AsUnsigned(int value)
{
    return static_cast<UINT>(value);
}

} // namespace

CStatistics::CStatistics() : CUtilityPage(IDD)
{}

CStatistics::~CStatistics() = default;

BEGIN_MESSAGE_MAP(CStatistics, CUtilityPage)
ON_WM_TIMER()
ON_BN_CLICKED(IDC_RESET, OnReset)
END_MESSAGE_MAP()

void CStatistics::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TX_SUCCESS, m_Shown.txSuccess);
    DDX_Text(pDX, IDC_TX_ERROR, m_Shown.txError);
    DDX_Text(pDX, IDC_TX_THROUGHPUT, m_strTxThroughput);
    DDX_Text(pDX, IDC_RX_SUCCESS, m_Shown.rxSuccess);
    DDX_Text(pDX, IDC_RX_CRC_ERROR, m_Shown.rxCrcError);
    DDX_Text(pDX, IDC_RX_THROUGHPUT, m_strRxThroughput);
    DDX_Text(pDX, IDC_RX_CRC_SUCCESS, m_Shown.rxCrcSuccess);
}

BOOL CStatistics::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    CaptureBaseline();
    return TRUE;
}

// The byte totals taken here are where the first polling step after the page's return starts counting.
BOOL CStatistics::OnSetActive()
{
    if (m_pAdapter != nullptr) {
        SetTimer(POLL_TIMER, POLL_PERIOD);
        QueryStatistics(m_Shown);
        SubtractBaseline();
        UpdateData(FALSE);
    }
    return CPropertyPage::OnSetActive();
}

BOOL CStatistics::OnKillActive()
{
    if (m_pAdapter != nullptr)
        KillTimer(POLL_TIMER);
    return CPropertyPage::OnKillActive();
}

void CStatistics::OnTimer(UINT_PTR nIDEvent)
{
    if (m_pAdapter == nullptr)
        return;
    PollingStep();
    CPropertyPage::OnTimer(nIDEvent);
}

void CStatistics::OnReset()
{
    if (m_pAdapter == nullptr) {
        AfxMessageBox(NO_DEVICE);
        return;
    }
    QueryStatistics(m_Baseline);
    m_Shown = Counters{};
    m_strTxThroughput = NO_THROUGHPUT;
    m_strRxThroughput = NO_THROUGHPUT;
    UpdateData(FALSE);
}

void CStatistics::CaptureBaseline()
{
    if (m_pAdapter == nullptr) {
        AfxMessageBox(NO_DEVICE);
        return;
    }
    QueryStatistics(m_Baseline);
    m_Shown = Counters{};
}

void CStatistics::PollingStep()
{
    const std::uint64_t previousSent = m_BytesSent;
    const std::uint64_t previousReceived = m_BytesReceived;
    QueryStatistics(m_Shown);
    m_strTxThroughput = ThroughputText(previousSent, m_BytesSent);
    m_strRxThroughput = ThroughputText(previousReceived, m_BytesReceived);
    SubtractBaseline();
    UpdateData(FALSE);
}

CString CStatistics::ThroughputText(std::uint64_t previousBytes, std::uint64_t currentBytes)
{
    const float kbps = readings::ThroughputKbps(previousBytes, currentBytes, POLL_PERIOD / 1000);
    return FormatString(u"%8.2f", static_cast<double>(kbps));
}

// A reading that fails keeps what the page counted before.
void CStatistics::QueryStatistics(Counters& counters)
{
    readings::TrafficSample sample{
        .bytesSent = m_BytesSent,
        .bytesReceived = m_BytesReceived,
        .sentOk = AsInt(counters.txSuccess),
        .sendErrors = AsInt(counters.txError),
        .receivedOk = AsInt(counters.rxSuccess),
        .receivedGood = AsInt(counters.rxCrcSuccess),
        .receiveErrors = AsInt(counters.rxCrcError),
    };
    readings::ReadTraffic(*m_pAdapter, sample);
    m_BytesSent = sample.bytesSent;
    m_BytesReceived = sample.bytesReceived;
    counters.txSuccess = AsUnsigned(sample.sentOk);
    counters.txError = AsUnsigned(sample.sendErrors);
    counters.rxSuccess = AsUnsigned(sample.receivedOk);
    counters.rxCrcSuccess = AsUnsigned(sample.receivedGood);
    counters.rxCrcError = AsUnsigned(sample.receiveErrors);
}

// Modulo 2^32, as the driver's counters themselves wrap.
void CStatistics::SubtractBaseline()
{
    m_Shown.txSuccess -= m_Baseline.txSuccess;
    m_Shown.txError -= m_Baseline.txError;
    m_Shown.rxSuccess -= m_Baseline.rxSuccess;
    m_Shown.rxCrcError -= m_Baseline.rxCrcError;
    m_Shown.rxCrcSuccess -= m_Baseline.rxCrcSuccess;
}
