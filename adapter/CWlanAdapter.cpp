#include "adapter/CWlanAdapter.h"

#include "adapter/CNdisChannel.h"
#include "platform/win/Prompt.h"

// Operations an adapter does not support answer TRUE at once and leave their out-parameters as the
// caller set them; the pages preset every out-variable for that reason.

CWlanAdapter::CWlanAdapter() = default;

CWlanAdapter::~CWlanAdapter() = default;

DWORD CWlanAdapter::GetChannelFrequency(int channel) const
{
    return ndis::ChannelFrequencyKhz(channel);
}

void CWlanAdapter::AttachChannel(CNdisChannel* channel)
{
    m_pNdis.reset(channel);
}

void CWlanAdapter::ReleaseChannel()
{
    if (!m_pNdis)
        return;
    m_pNdis->Close();
    m_pNdis.reset();
}

// ---- Default bodies, in slot order ---------------------------------------------------------------
// One line a slot; the formatter leaves the table as it stands.
// clang-format off

BOOL CWlanAdapter::ReadInfoBlock(BYTE*) { return TRUE; }
void CWlanAdapter::NoOperation() {}
BOOL CWlanAdapter::GetStatusWord(int*) { return TRUE; }
BOOL CWlanAdapter::ReadEepromWord19(WORD*) { return TRUE; }
BOOL CWlanAdapter::GetHardwareFlag(int*) { return TRUE; }
BOOL CWlanAdapter::GetAdapterKind(int*) { return TRUE; }
BOOL CWlanAdapter::GetLinkState(CString*, int*) { return TRUE; }
BOOL CWlanAdapter::GetConnectStatus(int*) { return TRUE; }
BOOL CWlanAdapter::GetBssidText(CString*) { return TRUE; }
BOOL CWlanAdapter::GetBssid(BYTE*) { return TRUE; }
BOOL CWlanAdapter::SetSsidText(const CString&) { return TRUE; }
BOOL CWlanAdapter::GetSsid(CString*) { return TRUE; }
int CWlanAdapter::GetNetworkType(int*) { return TRUE; }
BOOL CWlanAdapter::SetNetworkType(int) { return TRUE; }
BOOL CWlanAdapter::GetDesiredRate(int*) { return TRUE; }
BOOL CWlanAdapter::GetLinkSpeedText(CString*) { return TRUE; }
BOOL CWlanAdapter::GetSupportedRates(int*) { return TRUE; }
BOOL CWlanAdapter::SetDesiredRate(int) { return TRUE; }
BOOL CWlanAdapter::SetIbssChannel(NDIS_802_11_CONFIGURATION, int, int) { return TRUE; }
BOOL CWlanAdapter::GetSignalStrength(int*) { return TRUE; }
BOOL CWlanAdapter::GetLinkQuality(int*) { return TRUE; }
BOOL CWlanAdapter::Disassociate() { return TRUE; }
BOOL CWlanAdapter::SetOptionWord(int) { return TRUE; }
BOOL CWlanAdapter::SetPowerMode(int) { return TRUE; }
BOOL CWlanAdapter::GetPowerMode(int*) { return TRUE; }
BOOL CWlanAdapter::SetPreambleType(int) { return TRUE; }
BOOL CWlanAdapter::GetPreambleType(int*) { return TRUE; }
BOOL CWlanAdapter::SetFragThreshold(int) { return TRUE; }
BOOL CWlanAdapter::GetFragThreshold(int*) { return TRUE; }
BOOL CWlanAdapter::SetRtsThreshold(int) { return TRUE; }
BOOL CWlanAdapter::GetRtsThreshold(int*) { return TRUE; }
BOOL CWlanAdapter::SetEnvironmentCondition(int) { return TRUE; }
BOOL CWlanAdapter::GetEnvironmentCondition(int*) { return TRUE; }
BOOL CWlanAdapter::SetRxAntenna(int) { return TRUE; }
BOOL CWlanAdapter::GetRxAntenna(int*) { return TRUE; }
BOOL CWlanAdapter::QuerySettingWord(int*) { return TRUE; }
BOOL CWlanAdapter::GetBssidList(BYTE*) { return TRUE; }

BOOL CWlanAdapter::StartScan()
{
    AfxMessageBox(CString(u"Decice Test"));
    return TRUE;
}

BOOL CWlanAdapter::GetAuthMode(int*) { return TRUE; }
BOOL CWlanAdapter::SetAuthMode(int) { return TRUE; }
BOOL CWlanAdapter::IsWepEnabled(int*) { return TRUE; }
BOOL CWlanAdapter::WriteKeyBlock(const CString&, int, CString*) { return TRUE; }
BOOL CWlanAdapter::ReadKeyBlock(const CString&, int, CString*) { return TRUE; }
BOOL CWlanAdapter::EnableWep(BOOL) { return TRUE; }
BOOL CWlanAdapter::WriteIndexedRecord(const BYTE*) { return TRUE; }
BOOL CWlanAdapter::ReadIndexedRecord(int, BYTE*) { return TRUE; }
// SetOptionFlags and GetOptionFlags send real requests even on the base class (see their own file).
BOOL CWlanAdapter::GetTrafficStatistics(std::uint64_t*, std::uint64_t*, int*, int*, int*, int*, int*) { return TRUE; }
BOOL CWlanAdapter::SendDiagCommandA() { return TRUE; }
BOOL CWlanAdapter::SetSettingWord(int) { return TRUE; }
BOOL CWlanAdapter::GetWlanCounters(int*, int*, int*, int*, int*, int*, int*, int*, int*, int*, int*, int*) { return TRUE; }
BOOL CWlanAdapter::GetRxErrorCounts(int*, int*, int*) { return TRUE; }
BOOL CWlanAdapter::GetDiagCounts(int*, int*, int*) { return TRUE; }
// ReadBBCR and WriteBBCR send real requests even on the base class (see their own file).
BOOL CWlanAdapter::ReadMCR(DWORD, DWORD*) { return TRUE; }
BOOL CWlanAdapter::WriteMCR(DWORD, const DWORD*) { return TRUE; }
BOOL CWlanAdapter::SetDiagParameters(int, int) { return TRUE; }
BOOL CWlanAdapter::GetEepromSize(WORD*) { return TRUE; }
BOOL CWlanAdapter::WriteEeprom(BYTE, WORD) { return TRUE; }
BOOL CWlanAdapter::ReadEeprom(BYTE, WORD*) { return TRUE; }
BOOL CWlanAdapter::WriteAuxRegister(BYTE, DWORD, BOOL) { return TRUE; }
BOOL CWlanAdapter::ReadAuxRegister(BYTE, BOOL) { return TRUE; }
BOOL CWlanAdapter::SendDiagCommandB() { return TRUE; }
BOOL CWlanAdapter::SendDiagCommandC() { return TRUE; }
BOOL CWlanAdapter::SendDiagCommandD() { return TRUE; }
BOOL CWlanAdapter::ReadDiagResult(BYTE*) { return TRUE; }
BOOL CWlanAdapter::SendDiagCommandE() { return TRUE; }
BOOL CWlanAdapter::SendDiagCommandF() { return TRUE; }
BOOL CWlanAdapter::SendFrameBlock(const BYTE*, DWORD, DWORD, DWORD) { return TRUE; }
// clang-format on
