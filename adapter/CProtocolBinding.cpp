#include "adapter/CProtocolBinding.h"

#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/pcandis4/BindingList.h"
#include "platform/pcandis4/W32N.h"
#include "platform/win/ComboList.h"
#include "platform/win/Prompt.h"

#include <cstddef>

namespace {

// The binding list is read into a buffer of this size; a list that does not fit fails whole, and no
// adapter is listed.
constexpr DWORD BINDING_BUFFER_BYTES = pcandis4::kBindingListBytes;

} // namespace

CProtocolBinding::CProtocolBinding() : m_hControl(INVALID_HANDLE_VALUE)
{}

CProtocolBinding::~CProtocolBinding() = default;

bool CProtocolBinding::IsCompatibleVersion(DWORD version)
{
    return ((version ^ W32N_API_VERSION) & 0xFF00) == 0;
}

BOOL CProtocolBinding::Open()
{
    m_dwLibraryVersion = W32N_GetLibraryApiVersion();
    if (!IsCompatibleVersion(m_dwLibraryVersion)) {
        AfxMessageBox(CString(u"API not compatibility!!"));
        return FALSE;
    }

    m_hControl = W32N_OpenControlChannel();
    if (m_hControl == INVALID_HANDLE_VALUE) {
        AfxMessageBox(CString(u"Can not open control channel!!"));
        return FALSE;
    }

    if (W32N_GetDriverApiVersion(m_hControl, &m_dwDriverVersion) != 0) {
        AfxMessageBox(CString(u"Driver can not fetch API!!"));
        CloseControlChannel();
        return FALSE;
    }
    if (!IsCompatibleVersion(m_dwDriverVersion)) {
        AfxMessageBox(CString(u"Library API version is not compatibility!!"));
        CloseControlChannel();
        return FALSE;
    }
    return TRUE;
}

void CProtocolBinding::CloseControlChannel()
{
    if (m_hControl != INVALID_HANDLE_VALUE)
        W32N_CloseControlChannel(m_hControl);
    m_hControl = INVALID_HANDLE_VALUE;
}

bool CProtocolBinding::IsWirelessBinding(LPCTSTR bindingName) const
{
    HANDLE adapter = W32N_OpenAdapter(bindingName);
    if (adapter == INVALID_HANDLE_VALUE)
        return false;
    BYTE networkType[4] = {};
    DWORD length = sizeof networkType;
    DWORD status = ndis::NDIS_STATUS_FAILURE;
    DWORD result = W32N_QueryOidSync(adapter, ndis::OID_802_11_NETWORK_TYPE_IN_USE, networkType, &length, &status);
    W32N_CloseAdapter(adapter);
    return result == 0 && status == ndis::NDIS_STATUS_SUCCESS;
}

int CProtocolBinding::ListAdapters(CComboList& combo)
{
    m_nAdapterCount = 0;

    // One unit more than the buffer the driver fills, always 0, so the last name ends even when the
    // driver's list does not.
    char16_t names[BINDING_BUFFER_BYTES / sizeof(char16_t) + 1] = {};
    DWORD returned = 0;
    if (W32N_EnumProtocolBindings(m_hControl, names, BINDING_BUFFER_BYTES, &returned) != 0) {
        AfxMessageBox(CString(u"W32N_EnumProtocolBindings Error!!"));
    } else {
        constexpr std::size_t units = BINDING_BUFFER_BYTES / sizeof(char16_t);
        std::size_t at = 0;
        while (at < units && names[at] != 0) {
            const char16_t* name = names + at;
            if (IsWirelessBinding(name)) {
                combo.AddString(name);
                ++m_nAdapterCount;
            }
            while (at < units && names[at] != 0)
                ++at;
            ++at;
        }
    }

    if (m_nAdapterCount > 0)
        combo.SetCurSel(0);
    return 0;
}

BOOL CProtocolBinding::Close()
{
    CloseControlChannel();
    W32N_Unload();
    return TRUE;
}
