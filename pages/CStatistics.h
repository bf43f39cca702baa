// The Statistics page: frame counters since the last baseline and the transmit and receive throughput of
// the last polling interval. It polls the card every three seconds while it is the active page; "Reset"
// takes a new baseline.
#pragma once

#include "pages/CUtilityPage.h"
#include "platform/win/CString.h"
#include "resources/StatisticsTemplate134Ids.h"

#include <cstdint>

class CStatistics : public CUtilityPage {
public:
    enum { IDD = resources::statistics_template134::IDD_STATISTICS };

    static constexpr UINT_PTR POLL_TIMER = 255;
    static constexpr UINT POLL_PERIOD = 3000;

    static constexpr const char16_t* NO_DEVICE = u"Device == NULL";
    // What the throughput boxes show right after a reset.
    static constexpr const char16_t* NO_THROUGHPUT = u"0.00";

    CStatistics();
    ~CStatistics() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    // The throughput in kbit/s over one polling period between two byte totals, as "%8.2f".
    static CString ThroughputText(std::uint64_t previousBytes, std::uint64_t currentBytes);

    // Takes the card's counters now as the baseline the page counts from.
    void CaptureBaseline();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnReset();

    DECLARE_MESSAGE_MAP()

private:
    // The five frame counters the page shows, in the driver's 32-bit arithmetic.
    struct Counters {
        UINT txSuccess = 0;
        UINT txError = 0;
        UINT rxSuccess = 0;
        UINT rxCrcError = 0;
        UINT rxCrcSuccess = 0;
    };

    // GetTrafficStatistics into counters and the byte totals; what a failed query does not deliver keeps
    // its previous value.
    void QueryStatistics(Counters& counters);
    void SubtractBaseline();
    void PollingStep();

    Counters m_Shown;
    CString m_strTxThroughput{NO_THROUGHPUT};
    CString m_strRxThroughput{NO_THROUGHPUT};
    std::uint64_t m_BytesSent = 0;
    std::uint64_t m_BytesReceived = 0;
    Counters m_Baseline;
};
