// The adapter interface every page calls: 72 virtual operations in a fixed slot order, the non-virtual
// operations shared by every adapter, the channel frequency table and the driver-parameter store.
// Operations return TRUE or FALSE and leave their out-parameters untouched on failure; a bare
// CWlanAdapter answers TRUE at once for almost everything, so callers preset their out-variables.
#pragma once

#include "adapter/Ndis80211Configuration.h"
#include "platform/ndis/Channels.h"
#include "platform/ndis/DriverParameters.h"
#include "platform/win/CString.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class CNdisChannel;

class CWlanAdapter {
public:
    static constexpr int CHANNEL_COUNT = ndis::CHANNEL_COUNT;
    // The card driver's parameter key under HKEY_LOCAL_MACHINE, read by the driver when it starts.
    static constexpr const char16_t* PARAMETER_KEY = ndis::parameter::KEY;
    // A kernel's interface keeps its settings under a key of its own ("Comm\wlan0\Parms"), apart from
    // the card's.
    static std::u16string ParameterKeyOf(std::u16string_view bindingName);

    CWlanAdapter();
    CWlanAdapter(const CWlanAdapter&) = delete;
    CWlanAdapter& operator=(const CWlanAdapter&) = delete;

    // ---- The virtual operations, in slot order -------------------------------------------------------
    virtual BOOL ReadInfoBlock(BYTE* block); // block[724]
    virtual ~CWlanAdapter();
    virtual void NoOperation();
    virtual BOOL GetStatusWord(int* value);
    virtual BOOL ReadEepromWord19(WORD* value);
    virtual BOOL GetHardwareFlag(int* flag);
    virtual BOOL GetAdapterKind(int* kind);
    virtual BOOL GetLinkState(CString* text, int* state);
    virtual BOOL GetConnectStatus(int* status);
    virtual BOOL GetBssidText(CString* text);
    virtual BOOL GetBssid(BYTE* bssid); // bssid[6]
    virtual BOOL SetSsidText(const CString& ssid);
    virtual BOOL GetSsid(CString* ssid);
    virtual int GetNetworkType(int* type); // a status code, not TRUE/FALSE
    virtual BOOL SetNetworkType(int type);
    virtual BOOL GetDesiredRate(int* rate);
    virtual BOOL GetLinkSpeedText(CString* text);
    virtual BOOL GetSupportedRates(int* mask);
    virtual BOOL SetDesiredRate(int rate);
    virtual BOOL SetIbssChannel(NDIS_802_11_CONFIGURATION config, int channel, int beaconPeriod);
    virtual BOOL GetSignalStrength(int* percent);
    virtual BOOL GetLinkQuality(int* quality);
    virtual BOOL Disassociate();
    virtual BOOL SetOptionWord(int value);
    virtual BOOL SetPowerMode(int index);
    virtual BOOL GetPowerMode(int* index);
    virtual BOOL SetPreambleType(int type);
    virtual BOOL GetPreambleType(int* type);
    virtual BOOL SetFragThreshold(int bytes);
    virtual BOOL GetFragThreshold(int* bytes);
    virtual BOOL SetRtsThreshold(int bytes);
    virtual BOOL GetRtsThreshold(int* bytes);
    virtual BOOL SetEnvironmentCondition(int value);
    virtual BOOL GetEnvironmentCondition(int* value);
    virtual BOOL SetRxAntenna(int choice);
    virtual BOOL GetRxAntenna(int* choice);
    virtual BOOL QuerySettingWord(int* value);
    virtual BOOL GetBssidList(BYTE* list); // list[3332]
    virtual BOOL StartScan();
    virtual BOOL GetAuthMode(int* mode);
    virtual BOOL SetAuthMode(int mode);
    virtual BOOL IsWepEnabled(int* enabled);
    virtual BOOL WriteKeyBlock(const CString& hexText, int count, CString* result);
    virtual BOOL ReadKeyBlock(const CString& hexText, int count, CString* result);
    virtual BOOL EnableWep(BOOL enable);
    virtual BOOL WriteIndexedRecord(const BYTE* record);     // record[48]
    virtual BOOL ReadIndexedRecord(int index, BYTE* record); // record[48]
    virtual BOOL SetOptionFlags(BOOL first, BOOL second);
    virtual BOOL GetOptionFlags(BOOL* first, BOOL* second);
    virtual BOOL GetTrafficStatistics(std::uint64_t* bytesSent, std::uint64_t* bytesReceived, int* sentOk,
                                      int* sendErrors, int* receivedOk, int* receivedGood, int* receiveErrors);
    virtual BOOL SendDiagCommandA();
    virtual BOOL SetSettingWord(int value);
    virtual BOOL GetWlanCounters(int* framesSent, int* multicastSent, int* failed, int* retries, int* multipleRetries,
                                 int* rtsSuccesses, int* rtsFailures, int* ackFailures, int* duplicates,
                                 int* framesReceived, int* multicastReceived, int* fcsErrors);
    // Frames received with a good CRC that the 802.11 frame counters leave out, by kind.
    virtual BOOL GetRxErrorCounts(int* managementReceived, int* controlReceived, int* nullDataReceived);
    // The diagnostic traffic: frame blocks sent, diagnostic commands taken, frame bytes sent (low 32 bits).
    virtual BOOL GetDiagCounts(int* frameBlocksSent, int* commandsReceived, int* frameBytesSent);
    virtual BOOL ReadBBCR(BYTE index, BYTE* value);
    virtual BOOL WriteBBCR(BYTE index, BYTE value);
    virtual BOOL ReadMCR(DWORD address, DWORD* value);
    virtual BOOL WriteMCR(DWORD address, const DWORD* value);
    virtual BOOL SetDiagParameters(int first, int second);
    virtual BOOL GetEepromSize(WORD* size);
    virtual BOOL WriteEeprom(BYTE index, WORD value);
    virtual BOOL ReadEeprom(BYTE index, WORD* value);
    virtual BOOL WriteAuxRegister(BYTE address, DWORD value, BOOL skip);
    virtual BOOL ReadAuxRegister(BYTE address, BOOL skip);
    virtual BOOL SendDiagCommandB();
    virtual BOOL SendDiagCommandC();
    virtual BOOL SendDiagCommandD();
    virtual BOOL ReadDiagResult(BYTE* result); // result[48]
    virtual BOOL SendDiagCommandE();
    virtual BOOL SendDiagCommandF();
    virtual BOOL SendFrameBlock(const BYTE* data, DWORD length, DWORD word1, DWORD word2);

    // ---- Non-virtual operations --------------------------------------------------------------------
    // The driver-parameter store under the adapter's parameter key.
    BOOL ReadParameter(const CString& name, CString* value, BOOL showError);
    void WriteParameter(const CString& name, const CString& value, BOOL showError);

    BOOL GetMacAddressText(CString* text);
    BOOL GetApModeInfo(BYTE* record); // record[20]
    BOOL SetSsid(const CString& ssid, BOOL persist);
    BOOL HexToBytes(const CString& hexText, BYTE* out, int count);
    BOOL GetChannel(NDIS_802_11_CONFIGURATION* config, int* channel);
    BOOL SetRadioState(int on);
    // The radio switch as the card reports it (1 on, 0 off). Only the kernel's driver answers: the card's
    // own driver is switched, never asked.
    BOOL GetRadioState(int* on);
    // Whether the survey asked for with StartScan still runs (1) or is over (0). Only the kernel's driver
    // answers, as it alone hears when its scan ends.
    BOOL GetScanState(int* running);
    BOOL GetDriverVersionText(CString* text);

    // ---- The channel frequency table -----------------------------------------------------------------
    // Centre frequency in kHz of radio channel 1..256, 0 for a channel without one (or out of range).
    DWORD GetChannelFrequency(int channel) const;
    // Entry n - 1 is channel n.
    std::span<const DWORD, CHANNEL_COUNT> GetFrequencyTable() const { return ndis::CHANNEL_FREQUENCIES_KHZ; }

    // PARAMETER_KEY for the card; ParameterKeyOf its binding for a kernel's interface.
    std::u16string GetParameterKey() const;
    // Whether the kernel's wireless driver serves the card: it keeps its settings in the kernel, out of
    // the store's reach, and its survey ends when the kernel says so.
    bool IsKernelCard() const;

    // The request channel bound to this adapter; null on a bare CWlanAdapter.
    CNdisChannel* GetNdisChannel() const { return m_pNdis.get(); }

protected:
    // Takes ownership of the request channel.
    void AttachChannel(CNdisChannel* channel);
    // The adapter stands for the card bound under bindingName: its settings are that driver's.
    void SetBindingName(std::u16string_view bindingName);
    // Closes and deletes the request channel, once.
    void ReleaseChannel();

    // Request helpers over the channel; each fails when there is no channel. An empty span sends a
    // null buffer of length 0. *bytes (when given) receives the bytes transferred, 0 on failure.
    BOOL QueryBuffer(DWORD oid, std::span<BYTE> buffer, DWORD* bytes = nullptr);
    BOOL SetBuffer(DWORD oid, std::span<BYTE> buffer, DWORD* bytes = nullptr);
    // A query whose reply must fill the buffer exactly; any other length is a failure.
    BOOL QueryExact(DWORD oid, std::span<BYTE> buffer);
    // A set without data.
    BOOL SendCommand(DWORD oid);
    // One little-endian 32-bit word. QueryWord leaves *value untouched on failure; with exact, a reply
    // of other than 4 bytes is a failure.
    BOOL QueryWord(DWORD oid, DWORD* value, bool exact = false);
    // A word of exactly 4 bytes read as 1 (any value but 0) or 0.
    BOOL QueryFlag(DWORD oid, int* flag);
    BOOL SetWord(DWORD oid, DWORD value);

private:
    std::unique_ptr<CNdisChannel> m_pNdis;
    std::u16string m_bindingName;
};
