// The protocol driver's control channel: checks that the client library and the driver speak a
// compatible API, and lists the wireless adapters bound to the driver.
#pragma once

#include "platform/win/WinTypes.h"

class CComboList;

class CProtocolBinding {
public:
    CProtocolBinding();
    virtual ~CProtocolBinding();

    CProtocolBinding(const CProtocolBinding&) = delete;
    CProtocolBinding& operator=(const CProtocolBinding&) = delete;

    // TRUE when the control channel is open and both API versions are compatible; each failure is shown.
    BOOL Open();
    // Adds every binding that answers an 802.11 query to combo and selects entry 0; always 0.
    int ListAdapters(CComboList& combo);
    // Closes the control channel (when open) and unloads the driver; always TRUE.
    BOOL Close();

    // The versions agree when their bits 8 to 15 are equal; the low byte and the upper half do not count.
    static bool IsCompatibleVersion(DWORD version);

    DWORD GetLibraryVersion() const { return m_dwLibraryVersion; }
    DWORD GetDriverVersion() const { return m_dwDriverVersion; }
    HANDLE GetControlChannel() const { return m_hControl; }
    int GetAdapterCount() const { return m_nAdapterCount; }

private:
    void CloseControlChannel();
    bool IsWirelessBinding(LPCTSTR bindingName) const;

    DWORD m_dwLibraryVersion = 0;
    DWORD m_dwDriverVersion = 0;
    HANDLE m_hControl;
    int m_nAdapterCount = 0;
};
