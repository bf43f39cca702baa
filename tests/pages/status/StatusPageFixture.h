// The Status page on a scripted card: the page and one other page in a sheet, on the virtual clock,
// with the card's interface known to the IP helper. The card starts connected:
// SSID "HomeNet", BSSID 00-0A-1B-2C-3D-4E, channel 6, 11 Mbps, -60 dBm (50 %), quality 80, link state 0,
// infrastructure station, MAC 00-11-22-33-44-55, IP 192.168.7.20.
#pragma once

#include "pages/CConfig.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/VirtualLoop.h"
#include "resources/StatusTemplate130Ids.h"
#include "tests/support/AdapterTest.h"
#include "tests/support/CardRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test {

inline constexpr char16_t kBssidText[] = u"00-0A-1B-2C-3D-4E";
inline constexpr char16_t kConnectedText[] = u"Connected: 00-0A-1B-2C-3D-4E";
inline constexpr char16_t kMacText[] = u"00-11-22-33-44-55";
inline constexpr char kCardIp[] = "192.168.7.20";

// The page's controls, by their names in its template.
using namespace resources::status_template130;

class StatusPageTest : public AdapterTest {
protected:
    StatusPageTest();
    ~StatusPageTest() override;

    void StoreSsid(const std::u16string& ssid);
    // Wires the page to the adapter (or to none) and creates the sheet: the page is active at time 0.
    void Open(bool withAdapter = true);
    CString Text(int id);
    std::vector<std::uint32_t> RequestedOids() const;
    std::size_t CountOf(std::uint32_t oid) const;

    fw::VirtualLoop loop;
    CConfig page;
    CPropertyPage otherPage;
    CPropertySheet sheet;
};

} // namespace test
