// What the system sees of the card being in its slot: the active-driver entry under HKEY_LOCAL_MACHINE
// "Drivers\Active\NN" naming the card's device and its SD client driver, the card's binding in the driver
// host, its interface in the IP helper, and the port-device broadcasts of arrival and removal.
#pragma once

#include "platform/win/IpHelper.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace driver {

// Who the card is to the system: the device it is in the active-driver entry, its binding in the driver
// host, and the addresses of its interface in the IP helper.
struct CardIdentity {
    std::string deviceName = "WLN1:";
    std::string bindingName; // empty: the card has no binding of its own
    std::array<std::uint8_t, 6> mac{};
    std::string ip; // dotted IPv4
};

struct PresenceHooks {
    std::function<void()> bindingAdded;   // the driver host binds the card
    std::function<void()> bindingRemoved; // the driver host unbinds it
};

class CardPresence {
public:
    static constexpr const char16_t* kActiveKey = u"Drivers\\Active";
    static constexpr const char16_t* kClientDriverKey =
        u"\\Drivers\\SDCARD\\ClientDrivers\\Custom\\MANF-02FE-CARDID-5040-FUNC-1";

    // keepEntry: keep the active-driver entry in the registry; announce: register the IP interface (as
    // served by driver) and broadcast. The hooks run in any case.
    CardPresence(const CardIdentity& identity, PresenceHooks hooks, bool keepEntry, bool announce,
                 win::CardDriver driver = win::CardDriver::Card);
    ~CardPresence();
    CardPresence(const CardPresence&) = delete;
    CardPresence& operator=(const CardPresence&) = delete;

    // Entry, IP interface and binding in place, then DBT_DEVICEARRIVAL.
    void Arrive();
    // Entry, binding and IP interface gone, and only then DBT_DEVICEREMOVECOMPLETE, so that whoever
    // hears it finds the card already gone.
    void Depart();

    // The active-driver entry's name ("Drivers\Active\NN"), empty while the card is out.
    const std::u16string& EntryKey() const { return m_entryKey; }

private:
    void AddEntry();
    void DeleteEntry();
    void DeleteStaleEntries();

    std::u16string m_bindingName;
    std::u16string m_deviceName;
    std::string m_ip;
    std::array<std::uint8_t, 6> m_mac;
    PresenceHooks m_hooks;
    bool m_keepEntry;
    bool m_announce;
    win::CardDriver m_driver;
    bool m_present = false;
    std::u16string m_entryKey;
};

} // namespace driver
