// The scenario the programs run on when none is given: the card associated to a home network, with a
// second access point of the same network further away, a protected network, an ad hoc cell and a few
// more networks on the usual channels, and a wired adapter bound beside it. Traffic is steady.
#include "driver/card/Scenario.h"

namespace driver {

namespace {

constexpr std::string_view kDefaultScenario = R"json({
  "seed": 20050401,
  "bindings": [
    {"name": "WRX50401", "wireless": true},
    {"name": "ETHER1", "wireless": false}
  ],
  "card": {
    "mac": "02-50-40-3A-21-5C",
    "ip": "192.168.1.23",
    "driver_version": [1, 2, 3, 45],
    "eeprom_bytes": 256,
    "eeprom": [20512, 1, 16464, 58426, 23585, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
               4660, 0, 0, 28, 0, 0, 0, 0],
    "bbcr": [1, 2, 60, 0, 0, 60, 0, 0, 16, 32, 0, 0, 0, 0, 0, 0, 128],
    "mcr": [
      {"address": 0, "value": 1347698689},
      {"address": 4, "value": 16},
      {"address": 756, "value": 1073741824}
    ],
    "device_name": "WLN1:",
    "survey_ms": 2000
  },
  "networks": [
    {"ssid": "HomeNet", "bssid": "00-0A-1B-2C-3D-4E", "channel": 6, "rssi": -52,
     "privacy": false, "mode": "infrastructure", "rates": [130, 132, 139, 150]},
    {"ssid": "HomeNet", "bssid": "00-0A-1B-2C-3D-51", "channel": 11, "rssi": -74,
     "privacy": false, "mode": "infrastructure", "rates": [130, 132, 139, 150]},
    {"ssid": "Office-WEP", "bssid": "00-14-6C-11-22-33", "channel": 1, "rssi": -63,
     "privacy": true, "mode": "infrastructure", "rates": [130, 132, 11, 22]},
    {"ssid": "CafeGuest", "bssid": "00-18-39-AA-BB-CC", "channel": 3, "rssi": -81,
     "privacy": false, "mode": "infrastructure", "rates": [130, 132]},
    {"ssid": "LabCell", "bssid": "02-11-22-33-44-55", "channel": 9, "rssi": -69,
     "privacy": false, "mode": "adhoc", "rates": [130, 132]},
    {"ssid": "Neighbour", "bssid": "00-1D-7E-01-02-03", "channel": 11, "rssi": -88,
     "privacy": true, "mode": "infrastructure", "rates": [130, 132, 139, 150]}
  ],
  "association": {"ssid": "HomeNet", "link_speed_kbps": 11000},
  "traffic": {
    "tx_bytes_per_s": 12000, "rx_bytes_per_s": 48000,
    "tx_frames_per_s": 40, "rx_frames_per_s": 90,
    "tx_error_rate": 0.01, "rx_error_rate": 0.02
  },
  "events": []
})json";

} // namespace

std::string_view DefaultScenarioText()
{
    return kDefaultScenario;
}

} // namespace driver
