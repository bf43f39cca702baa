/*
 * Names the station type from the adapter's network type or, for an access point on one adapter
 * kind, from the mode word of its access-point record. ReadInitialStationType also leaves the
 * values it read in the caller's StationType.
 */
#include "readings/StationTypeText.h"

#include "adapter/CWlanAdapter.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/CardValues.h"
#include "platform/ndis/RecordOffsets.h"

namespace readings {

namespace {

constexpr int NETWORK_ACCESS_POINT = 2;
constexpr int ADAPTER_KIND_CARD = 2;

} // namespace

CString StationTypeText(int networkType)
{
    switch (networkType) {
    case 0:
        return u"Infrastructure Station";
    case 1:
        return u"Ad hoc station";
    case NETWORK_ACCESS_POINT:
        return u"AP Mode";
    default:
        return CString();
    }
}

CString AccessPointModeText(DWORD mode)
{
    switch (mode) {
    case ndis::WordOf(ndis::AccessPointMode::Mixed):
        return u"AP (Mixed Mode)";
    case ndis::WordOf(ndis::AccessPointMode::Only11g):
        return u"AP (11g Mode)";
    default:
        return u"AP (11b Mode)";
    }
}

CString ReadInitialStationType(CWlanAdapter& adapter, StationType& type)
{
    adapter.GetAdapterKind(&type.adapterKind);
    adapter.GetNetworkType(&type.networkType);
    if (type.adapterKind == ADAPTER_KIND_CARD && type.networkType == NETWORK_ACCESS_POINT) {
        // Cleared first, so that bytes the adapter does not fill read as zero and not as those of
        // an earlier call with the same StationType.
        type.apInfo.fill(0);
        adapter.GetApModeInfo(type.apInfo.data());
        return AccessPointModeText(ndis::get_le32(type.apInfo, ndis::AP_INFO_MODE_AT));
    }
    return StationTypeText(type.networkType);
}

} // namespace readings
