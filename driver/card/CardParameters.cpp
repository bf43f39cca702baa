#include "driver/card/CardParameters.h"

#include "platform/ndis/CardValues.h"
#include "platform/win/Registry.h"

#include <cctype>
#include <limits>
#include <vector>

namespace driver {

namespace {

// The driver reads at most this much of a value, as the utility does.
constexpr DWORD kMaxValueBytes = 260;

// Owns one open registry key. Copying is disabled, since two owners would close the same handle
// twice. Callers test it before reading or writing, as the methods do not check m_ok themselves.
class ParameterKey {
public:
    // Opening for reading never creates the key, so a failed open tells InstallDefaults that there
    // is nothing to preserve.
    ParameterKey(bool create)
    {
        if (create) {
            DWORD disposition = 0;
            m_ok = RegCreateKeyEx(HKEY_LOCAL_MACHINE, CardParameters::kKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &m_key, &disposition) == ERROR_SUCCESS;
        } else {
            m_ok = RegOpenKeyEx(HKEY_LOCAL_MACHINE, CardParameters::kKey, 0, KEY_READ, &m_key) == ERROR_SUCCESS;
        }
    }
    ~ParameterKey()
    {
        if (m_ok)
            RegCloseKey(m_key);
    }
    ParameterKey(const ParameterKey&) = delete;
    ParameterKey& operator=(const ParameterKey&) = delete;

    explicit operator bool() const { return m_ok; }

    std::optional<std::u16string> Text(const char16_t* name) const
    {
        std::vector<BYTE> data(kMaxValueBytes, 0);
        DWORD type = REG_NONE;
        // Holds the buffer's capacity going in and the value's length coming out. A value longer
        // than 260 bytes makes the query fail and counts as absent, as does one of another type.
        DWORD size = kMaxValueBytes;
        if (RegQueryValueEx(m_key, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS || type != REG_SZ ||
            size > kMaxValueBytes)
            return std::nullopt;
        std::u16string text;
        // Units are stored low byte first. Reading stops at a zero unit or at the end of the data,
        // since registry text need not be terminated; an odd last byte is dropped.
        for (DWORD i = 0; i + 1 < size; i += 2) {
            const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
            if (unit == 0)
                break;
            text += unit;
        }
        return text;
    }

    // A decimal text within [min, max]: blanks around it, an optional sign, digits and nothing else.
    std::optional<std::int64_t> Number(const char16_t* name, std::int64_t min, std::int64_t max) const
    {
        const auto text = Text(name);
        if (!text)
            return std::nullopt;
        std::size_t i = 0;
        while (i < text->size() && (*text)[i] == u' ')
            ++i;
        bool negative = false;
        if (i < text->size() && ((*text)[i] == u'-' || (*text)[i] == u'+'))
            negative = (*text)[i++] == u'-';
        std::int64_t value = 0;
        std::size_t digits = 0;
        for (; i < text->size() && (*text)[i] >= u'0' && (*text)[i] <= u'9'; ++i, ++digits) {
            // Twelve digits at most, leading zeros included, keep the value far from overflowing
            // 64 bits. The range check below can then work on the exact number.
            if (digits >= 12)
                return std::nullopt;
            value = value * 10 + ((*text)[i] - u'0');
        }
        while (i < text->size() && (*text)[i] == u' ')
            ++i;
        // Refuses text without digits, such as a lone sign, and text with anything left over, such
        // as "6x".
        if (digits == 0 || i != text->size())
            return std::nullopt;
        value = negative ? -value : value;
        if (value < min || value > max)
            return std::nullopt;
        return value;
    }

    void SetText(const char16_t* name, const std::u16string& value) const
    {
        std::vector<BYTE> data;
        for (char16_t unit : value) {
            data.push_back(static_cast<BYTE>(unit & 0xFF));
            data.push_back(static_cast<BYTE>(unit >> 8));
        }
        // The terminating zero unit is part of the stored size, as REG_SZ expects.
        data.push_back(0);
        data.push_back(0);
        RegSetValueEx(m_key, name, 0, REG_SZ, data.data(), static_cast<DWORD>(data.size()));
    }

    void SetNumber(const char16_t* name, DWORD value) const
    {
        // Lays the bytes out low byte first, the order of a REG_DWORD, whatever the host's own
        // order.
        const BYTE data[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                              static_cast<BYTE>(value >> 24)};
        RegSetValueEx(m_key, name, 0, REG_DWORD, data, sizeof data);
    }

private:
    HKEY m_key = nullptr;
    bool m_ok = false;
};

// Digits and the minus sign are ASCII, so widening each char gives the right UTF-16 unit.
std::u16string Decimal(std::int64_t value)
{
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// The installation defaults that do not come from the scenario, in the order the driver writes them.
struct TextDefault {
    const char16_t* name;
    const char16_t* text;
};
constexpr TextDefault kTextDefaults[] = {
    {ndis::parameter::RADIO_ON, u"1"},
    {ndis::parameter::CHANNEL, u"6"},
    {ndis::parameter::POWER_MODE, u"0"},
    {ndis::parameter::RATE, u"15"},
    {ndis::parameter::BSS_TYPE, u"1"},
    {ndis::parameter::DEVICE_TYPE, u"1"},
    {ndis::parameter::AUTH_TYPE, u"0"},
    {ndis::parameter::PREAMBLE_TYPE, u"0"},
    {ndis::parameter::FRAG_THRESHOLD, u"2346"},
    {ndis::parameter::RTS_THRESHOLD, u"2347"},
    {ndis::parameter::ENVIRONMENT_CONDITION, u"0"},
    {ndis::parameter::RX_ANTENNA_NUMBER, u"0"},
};

std::array<std::uint8_t, 8> RatesOfBitSet(std::int64_t bits)
{
    std::array<std::uint8_t, 8> rates{};
    std::size_t n = 0;
    for (std::size_t bit = 0; bit < std::size(ndis::RATES_11B); ++bit) {
        if ((bits & (1 << bit)) != 0)
            rates[n++] = ndis::RATES_11B[bit];
    }
    return rates;
}

} // namespace

// Keeps copies of the SSID and the version text, so the scenario is not needed afterwards.
CardParameters::CardParameters(const Scenario& scenario) : m_ssid(scenario.association.ssid)
{
    const ScenarioCard& c = scenario.card;
    m_driverVersion = Decimal(c.versionMajor) + u"." + Decimal(c.versionMinor) + u"." + Decimal(c.versionBuild) + u"." +
        Decimal(c.versionRevision);
}

CardSettings CardParameters::Defaults() const
{
    CardSettings settings;
    settings.ssid = m_ssid;
    return settings;
}

bool CardParameters::InstallDefaults() const
{
    {
        ParameterKey existing(false);
        if (existing)
            return false;
    }
    ParameterKey key(true);
    if (!key)
        return false;
    // The SSID's bytes one a unit, as the utility stores the SSID it sends.
    std::u16string ssid;
    for (const char byte : m_ssid)
        ssid += static_cast<char16_t>(static_cast<unsigned char>(byte));
    key.SetText(ndis::parameter::SSID, ssid);
    for (const TextDefault& value : kTextDefaults)
        key.SetText(value.name, value.text);
    key.SetText(ndis::parameter::DRIVER_VERSION, m_driverVersion);
    key.SetNumber(ndis::parameter::DEBUG_MODULE, 0);
    return true;
}

CardSettings CardParameters::Load() const
{
    CardSettings s = Defaults();
    const ParameterKey key(false);
    if (!key)
        return s;
    if (const auto ssid = key.Text(ndis::parameter::SSID)) {
        // The store holds 8-bit text in UTF-16 units, as the utility's SSID request carries it.
        s.ssid.clear();
        for (std::size_t i = 0; i < ssid->size() && i < kMaxSsidBytes; ++i)
            s.ssid += static_cast<char>((*ssid)[i] & 0xFF);
    }
    if (const auto v = key.Number(ndis::parameter::RADIO_ON, 0, 1))
        s.radioOn = *v == 1;
    if (const auto v = key.Number(ndis::parameter::CHANNEL, 1, 14))
        s.channel = static_cast<int>(*v);
    if (const auto v = key.Number(ndis::parameter::IBSS_CHANNEL, 1, 14))
        s.channel = static_cast<int>(*v);
    if (const auto v = key.Number(ndis::parameter::POWER_MODE, 0, 2))
        s.powerWord = ndis::WordOf(ndis::POWER_MODE_OF_INDEX[*v]);
    if (const auto v = key.Number(ndis::parameter::RATE, 1, 15))
        s.desiredRates = RatesOfBitSet(*v);
    if (const auto v = key.Number(ndis::parameter::BSS_TYPE, ndis::IntOf(ndis::BssType::Infrastructure),
                                  ndis::IntOf(ndis::BssType::AccessPoint)))
        s.infrastructureMode = ndis::WordOf(*v == ndis::IntOf(ndis::BssType::AdHoc)
                                                ? ndis::InfrastructureMode::AdHoc
                                                : ndis::InfrastructureMode::Infrastructure);
    if (const auto v = key.Number(ndis::parameter::DEVICE_TYPE, ndis::IntOf(ndis::DeviceRole::Station),
                                  ndis::IntOf(ndis::DeviceRole::AccessPoint)))
        s.role = static_cast<std::uint32_t>(*v);
    if (const auto v = key.Number(ndis::parameter::AUTH_TYPE, 0, 2))
        s.authMode = static_cast<std::uint32_t>(*v);
    // Any 32-bit word, as the driver takes it live; the utility stores it as a signed number.
    if (const auto v = key.Number(ndis::parameter::PREAMBLE_TYPE, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max()))
        s.preamble = static_cast<std::uint32_t>(*v);
    if (const auto v = key.Number(ndis::parameter::FRAG_THRESHOLD, 256, 2346))
        s.fragThreshold = static_cast<std::uint32_t>(*v);
    if (const auto v = key.Number(ndis::parameter::RTS_THRESHOLD, 0, 2347))
        s.rtsThreshold = static_cast<std::uint32_t>(*v);
    if (const auto v = key.Number(ndis::parameter::ENVIRONMENT_CONDITION, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max()))
        s.environment = static_cast<std::uint32_t>(*v);
    if (const auto v = key.Number(ndis::parameter::RX_ANTENNA_NUMBER, -1, 1))
        s.antenna = static_cast<std::int32_t>(*v);
    return s;
}

} // namespace driver
