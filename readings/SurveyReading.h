// The networks of the last site survey, as the Site Survey page lists them.
#pragma once

#include "adapter/CCardAdapter.h"

#include <optional>
#include <string>
#include <vector>

namespace readings {

struct SurveyEntry {
    std::string ssid;
    std::string bssid; // small letters, dashes between the bytes
    std::string mode;  // the page's Mode column
    bool privacy = false;
    // What the network asks for, in the words and order of nmcli's SECURITY column ("WPA2", "WPA1 WPA2",
    // "WPA2 802.1X"), "open" where it asks for nothing.
    std::string security;
    std::optional<int> channel; // nothing where the page's channel table has none for the frequency
    int signalPercent = 0;
    int signalDbm = 0;
    std::string rates; // the page's Support Rates column
};

// Every network listed (at most 32); nothing, with the reason, when the list cannot be shown.
std::optional<std::vector<SurveyEntry>> ReadSurvey(CCardAdapter& adapter, std::string& error);

} // namespace readings
