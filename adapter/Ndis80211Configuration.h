// The radio configuration record as callers hold it. On the wire it is 32 packed little-endian bytes
// (length, beacon period, ATIM window, frequency in kHz, then the frequency-hopping words); the adapter
// converts field by field.
#pragma once

#include "platform/win/WinTypes.h"

struct NDIS_802_11_CONFIGURATION_FH {
    ULONG Length = 0;
    ULONG HopPattern = 0;
    ULONG HopSet = 0;
    ULONG DwellTime = 0;
};

struct NDIS_802_11_CONFIGURATION {
    ULONG Length = 0;
    ULONG BeaconPeriod = 0; // in Kusec
    ULONG ATIMWindow = 0;   // in Kusec
    ULONG DSConfig = 0;     // channel centre frequency in kHz
    NDIS_802_11_CONFIGURATION_FH FHConfig;
};
