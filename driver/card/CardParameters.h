// The card driver's parameters in the driver-parameter store (HKEY_LOCAL_MACHINE "Comm\WRX50401\Parms").
// The driver installs its defaults there the first time it starts on a store without the key, and reads
// the values whenever it starts. Values are REG_SZ texts; anything missing, too long, of another type or
// not a number in range keeps the default.
//
// Installation defaults:
//   Ssid                  the scenario's association SSID (the network the card joins out of the box)
//   RadioOn "1"           Channel "6"          PowerMode "0" (index: power saving off)
//   Rate "15"             (all four rates)     BssType "1" (infrastructure)      DeviceType "1" (station)
//   AuthType "0" (open)   PreambleType "0"     FragThreshold "2346"              RtsThreshold "2347"
//   EnvironmentCondition "0"                   RxAntennaNumber "0"
//   DriverVersion         the scenario's four version numbers, "1.2.3.45"
//   DebugModule           32-bit number 0
#pragma once

#include "driver/card/CardSettings.h"
#include "driver/card/Scenario.h"
#include "platform/ndis/DriverParameters.h"

#include <optional>
#include <string>

namespace driver {

class CardParameters {
public:
    static constexpr const char16_t* kKey = ndis::parameter::KEY;

    explicit CardParameters(const Scenario& scenario);

    // Writes the installation defaults when the key does not exist yet. True when it wrote them.
    bool InstallDefaults() const;
    // The defaults, overridden by every usable stored value.
    CardSettings Load() const;
    CardSettings Defaults() const;

private:
    std::string m_ssid;
    std::u16string m_driverVersion;
};

} // namespace driver
