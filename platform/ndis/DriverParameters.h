// The card driver's parameters: the store key its miniport reads when it starts, and the names of the
// values under it. The adapter and the pages write and read them, the simulated card loads them, the tools
// seed them; each takes the names from here.
#pragma once

namespace ndis::parameter {

// Under HKEY_LOCAL_MACHINE.
inline constexpr char16_t KEY[] = u"Comm\\WRX50401\\Parms";

inline constexpr char16_t BSS_TYPE[] = u"BssType";
inline constexpr char16_t DEVICE_TYPE[] = u"DeviceType"; // "1" station, "2" access point
inline constexpr char16_t RATE[] = u"Rate";              // the rate bit set, "15" all four rates
inline constexpr char16_t IBSS_CHANNEL[] = u"IbssChannel";
inline constexpr char16_t POWER_MODE[] = u"PowerMode"; // an index of POWER_MODE_OF_INDEX (CardValues.h)
inline constexpr char16_t PREAMBLE_TYPE[] = u"PreambleType";
inline constexpr char16_t FRAG_THRESHOLD[] = u"FragThreshold";
inline constexpr char16_t RTS_THRESHOLD[] = u"RtsThreshold";
inline constexpr char16_t ENVIRONMENT_CONDITION[] = u"EnvironmentCondition";
inline constexpr char16_t RX_ANTENNA_NUMBER[] = u"RxAntennaNumber"; // "0", "1" or "-1"
inline constexpr char16_t AUTH_TYPE[] = u"AuthType";
inline constexpr char16_t SSID[] = u"Ssid";
inline constexpr char16_t RADIO_ON[] = u"RadioOn"; // "0" or "1"
inline constexpr char16_t CHANNEL[] = u"Channel";
inline constexpr char16_t DRIVER_VERSION[] = u"DriverVersion"; // written by the driver's installer
// Stored as 32-bit numbers, not as text.
inline constexpr char16_t DEBUG_MODULE[] = u"DebugModule";

} // namespace ndis::parameter
