// The adapter of the supported card (adapter kind 2): every operation is one or more NDIS requests
// through its own request channel. The operation families live in their own source files.
#pragma once

#include "adapter/CWlanAdapter.h"

#include <optional>

class CCardAdapter : public CWlanAdapter {
public:
    // Opens a request channel for the binding adapterName (as the protocol driver lists it).
    explicit CCardAdapter(LPCTSTR adapterName);
    // Takes ownership of an already constructed channel (may be null: every request then fails).
    explicit CCardAdapter(CNdisChannel* channel);
    ~CCardAdapter() override;

    // ---- Link status ---------------------------------------------------------------------------------
    BOOL GetAdapterKind(int* kind) override;
    BOOL GetLinkState(CString* text, int* state) override;
    BOOL GetConnectStatus(int* status) override;
    BOOL GetBssidText(CString* text) override;
    BOOL GetBssid(BYTE* bssid) override;
    BOOL GetSsid(CString* ssid) override;
    BOOL GetDesiredRate(int* rate) override;
    BOOL GetLinkSpeedText(CString* text) override;
    BOOL GetSupportedRates(int* mask) override;
    BOOL SetDesiredRate(int rate) override;
    BOOL GetSignalStrength(int* percent) override;
    BOOL GetLinkQuality(int* quality) override;
    // The driver's signal reading in dBm, from which GetSignalStrength computes its percentage.
    BOOL GetRssiDbm(int* dbm);
    // What a monitor asks of the station beyond the Status page's figures; each is empty where the driver
    // does not know it.
    struct StationFigures {
        std::optional<DWORD> receiveRate; // the rate of the last frame received, units of 100 bit/s
        std::optional<DWORD> beaconsLost; // since the association
        std::optional<DWORD> associatedSeconds;
    };
    BOOL GetStationFigures(StationFigures* figures);

    // ---- Site survey and association ------------------------------------------------------------------
    int GetNetworkType(int* type) override;
    // How long the last survey that ended took; *ms is left empty before the first.
    BOOL GetLastSurveyDuration(std::optional<DWORD>* ms);
    BOOL SetNetworkType(int type) override;
    BOOL Disassociate() override;
    BOOL GetBssidList(BYTE* list) override;
    BOOL StartScan() override;
    BOOL GetAuthMode(int* mode) override;
    BOOL SetAuthMode(int mode) override;
    BOOL IsWepEnabled(int* enabled) override;
    BOOL WriteKeyBlock(const CString& hexText, int count, CString* result) override;
    BOOL ReadKeyBlock(const CString& hexText, int count, CString* result) override;
    BOOL EnableWep(BOOL enable) override;
    BOOL WriteIndexedRecord(const BYTE* record) override;
    BOOL ReadIndexedRecord(int index, BYTE* record) override;

    // ---- Radio and configuration ------------------------------------------------------------------------
    BOOL SetIbssChannel(NDIS_802_11_CONFIGURATION config, int channel, int beaconPeriod) override;
    BOOL SetOptionWord(int value) override;
    BOOL SetPowerMode(int index) override;
    BOOL GetPowerMode(int* index) override;
    BOOL SetPreambleType(int type) override;
    BOOL GetPreambleType(int* type) override;
    BOOL SetFragThreshold(int bytes) override;
    BOOL GetFragThreshold(int* bytes) override;
    BOOL SetRtsThreshold(int bytes) override;
    BOOL GetRtsThreshold(int* bytes) override;
    BOOL SetEnvironmentCondition(int value) override;
    BOOL GetEnvironmentCondition(int* value) override;
    BOOL SetRxAntenna(int choice) override;
    BOOL GetRxAntenna(int* choice) override;
    BOOL QuerySettingWord(int* value) override;
    BOOL SetSettingWord(int value) override;

    // ---- Statistics and diagnostics --------------------------------------------------------------------
    BOOL ReadInfoBlock(BYTE* block) override;
    BOOL GetStatusWord(int* value) override;
    BOOL ReadEepromWord19(WORD* value) override;
    BOOL GetHardwareFlag(int* flag) override;
    BOOL GetTrafficStatistics(std::uint64_t* bytesSent, std::uint64_t* bytesReceived, int* sentOk, int* sendErrors,
                              int* receivedOk, int* receivedGood, int* receiveErrors) override;
    BOOL SendDiagCommandA() override;
    BOOL GetWlanCounters(int* framesSent, int* multicastSent, int* failed, int* retries, int* multipleRetries,
                         int* rtsSuccesses, int* rtsFailures, int* ackFailures, int* duplicates, int* framesReceived,
                         int* multicastReceived, int* fcsErrors) override;
    BOOL GetRxErrorCounts(int* managementReceived, int* controlReceived, int* nullDataReceived) override;
    BOOL GetDiagCounts(int* frameBlocksSent, int* commandsReceived, int* frameBytesSent) override;
    BOOL ReadMCR(DWORD address, DWORD* value) override;
    BOOL WriteMCR(DWORD address, const DWORD* value) override;
    BOOL SetDiagParameters(int first, int second) override;
    BOOL GetEepromSize(WORD* size) override;
    BOOL WriteEeprom(BYTE index, WORD value) override;
    BOOL ReadEeprom(BYTE index, WORD* value) override;
    BOOL WriteAuxRegister(BYTE address, DWORD value, BOOL skip) override;
    BOOL ReadAuxRegister(BYTE address, BOOL skip) override;
    BOOL SendDiagCommandB() override;
    BOOL SendDiagCommandC() override;
    BOOL SendDiagCommandD() override;
    BOOL ReadDiagResult(BYTE* result) override;
    BOOL SendDiagCommandE() override;
    BOOL SendDiagCommandF() override;
    BOOL SendFrameBlock(const BYTE* data, DWORD length, DWORD word1, DWORD word2) override;

private:
    // Sets the driver's word, then keeps stored under parameter in the store, as text, for the driver's
    // next start. The store is left alone when the card refuses the word.
    BOOL SetAndStoreWord(DWORD oid, DWORD word, const CString& parameter, int stored);
};
