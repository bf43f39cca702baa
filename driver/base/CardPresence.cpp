#include "driver/base/CardPresence.h"

#include "platform/win/DeviceNotify.h"
#include "platform/win/IpHelper.h"
#include "platform/win/Registry.h"

#include <algorithm>
#include <vector>

namespace driver {

namespace {

constexpr DWORD kMaxNameUnits = 260;
// Active-driver entries are numbered; the card takes the first free number.
constexpr int kFirstEntryNumber = 1;
constexpr int kLastEntryNumber = 99;

class Key {
public:
    Key(const std::u16string& path, bool create)
    {
        if (create) {
            DWORD disposition = 0;
            m_ok = RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &m_key, &disposition) == ERROR_SUCCESS;
        } else {
            m_ok = RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &m_key) == ERROR_SUCCESS;
        }
    }
    ~Key()
    {
        if (m_ok)
            RegCloseKey(m_key);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    explicit operator bool() const { return m_ok; }
    HKEY get() const { return m_key; }

    void SetText(const char16_t* name, const std::u16string& text) const
    {
        std::vector<BYTE> data;
        for (char16_t unit : text) {
            data.push_back(static_cast<BYTE>(unit & 0xFF));
            data.push_back(static_cast<BYTE>(unit >> 8));
        }
        data.insert(data.end(), {0, 0});
        RegSetValueEx(m_key, name, 0, REG_SZ, data.data(), static_cast<DWORD>(data.size()));
    }

    std::u16string Text(const char16_t* name) const
    {
        std::vector<BYTE> data(kMaxNameUnits * 2, 0);
        DWORD type = REG_NONE;
        DWORD size = static_cast<DWORD>(data.size());
        if (RegQueryValueEx(m_key, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS || type != REG_SZ)
            return {};
        std::u16string text;
        for (DWORD i = 0; i + 1 < size && i + 1 < data.size(); i += 2) {
            const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
            if (unit == 0)
                break;
            text += unit;
        }
        return text;
    }

private:
    HKEY m_key = nullptr;
    bool m_ok = false;
};

std::u16string Widen(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

std::u16string EntryPath(const std::u16string& subKey)
{
    return std::u16string(CardPresence::kActiveKey) + u"\\" + subKey;
}

std::vector<std::u16string> ActiveEntries()
{
    std::vector<std::u16string> names;
    const Key active(CardPresence::kActiveKey, false);
    if (!active)
        return names;
    for (DWORD index = 0;; ++index) {
        char16_t name[kMaxNameUnits] = {};
        DWORD length = kMaxNameUnits;
        if (RegEnumKeyEx(active.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, std::min<DWORD>(length, kMaxNameUnits - 1));
    }
    return names;
}

std::u16string TwoDigits(int number)
{
    return {static_cast<char16_t>(u'0' + number / 10), static_cast<char16_t>(u'0' + number % 10)};
}

} // namespace

CardPresence::CardPresence(const CardIdentity& identity, PresenceHooks hooks, bool keepEntry, bool announce,
                           win::CardDriver driver)
    : m_bindingName(Widen(identity.bindingName)),
      m_deviceName(Widen(identity.deviceName)),
      m_ip(identity.ip),
      m_mac(identity.mac),
      m_hooks(std::move(hooks)),
      m_keepEntry(keepEntry),
      m_announce(announce),
      m_driver(driver)
{}

CardPresence::~CardPresence()
{
    // The driver unloads with the card still in its slot: its entry and interface go, nobody is told.
    if (!m_present)
        return;
    DeleteEntry();
    if (m_announce)
        win::UnregisterCardInterface(CString(m_bindingName));
}

void CardPresence::Arrive()
{
    if (m_present)
        return;
    m_present = true;
    if (m_keepEntry) {
        DeleteStaleEntries();
        AddEntry();
    }
    if (m_announce)
        win::RegisterCardInterface(CString(m_bindingName), m_ip, m_mac, m_driver);
    if (m_hooks.bindingAdded)
        m_hooks.bindingAdded();
    if (m_announce)
        win::BroadcastPortDeviceChange(DBT_DEVICEARRIVAL, CString(m_deviceName));
}

void CardPresence::Depart()
{
    if (!m_present)
        return;
    m_present = false;
    DeleteEntry();
    if (m_hooks.bindingRemoved)
        m_hooks.bindingRemoved();
    if (m_announce) {
        win::UnregisterCardInterface(CString(m_bindingName));
        win::BroadcastPortDeviceChange(DBT_DEVICEREMOVECOMPLETE, CString(m_deviceName));
    }
}

void CardPresence::AddEntry()
{
    const std::vector<std::u16string> taken = ActiveEntries();
    for (int number = kFirstEntryNumber; number <= kLastEntryNumber; ++number) {
        const std::u16string name = TwoDigits(number);
        bool used = false;
        for (const std::u16string& t : taken)
            used = used || CString(t).CompareNoCase(name.c_str()) == 0;
        if (used)
            continue;
        const Key entry(EntryPath(name), true);
        if (!entry)
            return;
        entry.SetText(u"Name", m_deviceName);
        entry.SetText(u"Key", kClientDriverKey);
        m_entryKey = EntryPath(name);
        return;
    }
}

void CardPresence::DeleteEntry()
{
    if (m_entryKey.empty())
        return;
    RegDeleteKey(HKEY_LOCAL_MACHINE, m_entryKey.c_str());
    m_entryKey.clear();
}

// An entry naming the card's device that a driver of an earlier run left behind would make the card look
// present after it was taken out.
void CardPresence::DeleteStaleEntries()
{
    for (const std::u16string& name : ActiveEntries()) {
        bool stale = false;
        {
            const Key entry(EntryPath(name), false);
            stale = entry && entry.Text(u"Name") == m_deviceName;
        }
        if (stale)
            RegDeleteKey(HKEY_LOCAL_MACHINE, EntryPath(name).c_str());
    }
}

} // namespace driver
