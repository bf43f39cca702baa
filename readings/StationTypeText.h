// The station type as the Status page shows it, for any front end.
#pragma once

#include "platform/ndis/Oids.h"
#include "platform/win/CString.h"
#include "platform/win/WinTypes.h"

#include <array>

class CWlanAdapter;

namespace readings {

// 0 infrastructure, 1 ad hoc, 2 access point, anything else empty.
CString StationTypeText(int networkType);
// The access point's mode word of the access-point record: 1 mixed, 2 11g, anything else 11b.
CString AccessPointModeText(DWORD mode);

// What the page keeps of the initial station-type read.
struct StationType {
    int adapterKind = 0;
    int networkType = 0;
    std::array<BYTE, ndis::AP_INFO_LENGTH> apInfo{};
};

// Reads the adapter kind and the network type into type and gives the text; only the card itself can
// say in which mode it runs as an access point, so then its access-point record is read as well.
CString ReadInitialStationType(CWlanAdapter& adapter, StationType& type);

} // namespace readings
