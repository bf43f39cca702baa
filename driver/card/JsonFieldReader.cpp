#include "driver/card/JsonFieldReader.h"

#include <cmath>
#include <limits>

namespace driver {

namespace {

std::string RangeText(std::int64_t min, std::int64_t max)
{
    return "must be a whole number between " + std::to_string(min) + " and " + std::to_string(max);
}

std::string RangeText(std::uint64_t min, std::uint64_t max)
{
    return "must be a whole number between " + std::to_string(min) + " and " + std::to_string(max);
}

} // namespace

JsonFieldReader::JsonFieldReader(std::string_view fileName) : m_file(fileName)
{}

bool JsonFieldReader::Fail(const std::string& place, std::string_view field, const std::string& problem)
{
    if (!m_failed) {
        m_failed = true;
        m_error.input = m_file;
        m_error.place = place.empty() ? "/" : place;
        m_error.problem = "field '" + std::string(field) + "' " + problem;
    }
    return false;
}

std::string JsonFieldReader::Child(const std::string& place, std::string_view name)
{
    // JSON pointer escaping, so that a path names an odd member name unambiguously.
    std::string escaped;
    for (char c : name) {
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped += c;
    }
    return place + "/" + escaped;
}

std::string JsonFieldReader::Child(const std::string& place, std::size_t index)
{
    return place + "/" + std::to_string(index);
}

bool JsonFieldReader::CheckObject(const Json& value, const std::string& place, std::string_view field,
                                  std::initializer_list<std::string_view> allowed)
{
    if (m_failed)
        return false;
    if (!value.is_object())
        return Fail(place, field, "must be an object");
    for (auto it = value.begin(); it != value.end(); ++it) {
        bool known = false;
        for (std::string_view name : allowed)
            known = known || it.key() == name;
        if (!known)
            return Fail(Child(place, it.key()), it.key(), "is not a known field");
    }
    return true;
}

bool JsonFieldReader::CheckArray(const Json& value, const std::string& place, std::string_view field,
                                 std::size_t maxCount)
{
    if (m_failed)
        return false;
    if (!value.is_array())
        return Fail(place, field, "must be a list");
    if (value.size() > maxCount)
        return Fail(place, field, "must hold at most " + std::to_string(maxCount) + " entries");
    return true;
}

bool JsonFieldReader::Missing(const Json& parent, const std::string& place, std::string_view name, bool required)
{
    if (parent.contains(name))
        return false;
    if (required)
        Fail(Child(place, name), name, "is required");
    return true;
}

const JsonFieldReader::Json* JsonFieldReader::Member(const Json& parent, const std::string& place,
                                                     std::string_view name, bool required)
{
    if (m_failed || Missing(parent, place, name, required))
        return nullptr;
    return &parent.at(name);
}

const JsonFieldReader::Json* JsonFieldReader::List(const Json& parent, const std::string& place, std::string_view name,
                                                   std::size_t maxCount)
{
    const Json* list = Member(parent, place, name, false);
    if (!list || !CheckArray(*list, Child(place, name), name, maxCount))
        return nullptr;
    return list;
}

bool JsonFieldReader::EachUnsigned(const Json& list, const std::string& place, std::string_view field,
                                   std::uint64_t min, std::uint64_t max,
                                   const std::function<bool(std::size_t, std::uint64_t)>& take)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::uint64_t v = 0;
        if (!UnsignedElement(list[i], Child(place, i), field, min, max, v) || !take(i, v))
            return false;
    }
    return true;
}

bool JsonFieldReader::Unsigned(const Json& parent, const std::string& place, std::string_view name, std::uint64_t min,
                               std::uint64_t max, std::uint64_t& out, bool required)
{
    const Json* value = Member(parent, place, name, required);
    if (!value)
        return !m_failed;
    return UnsignedElement(*value, Child(place, name), name, min, max, out);
}

bool JsonFieldReader::UnsignedElement(const Json& value, const std::string& place, std::string_view field,
                                      std::uint64_t min, std::uint64_t max, std::uint64_t& out)
{
    if (m_failed)
        return false;
    std::uint64_t v = 0;
    if (value.is_number_unsigned())
        v = value.get<std::uint64_t>();
    else if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
        v = static_cast<std::uint64_t>(value.get<std::int64_t>());
    else
        return Fail(place, field, RangeText(min, max));
    if (v < min || v > max)
        return Fail(place, field, RangeText(min, max));
    out = v;
    return true;
}

bool JsonFieldReader::Signed(const Json& parent, const std::string& place, std::string_view name, std::int64_t min,
                             std::int64_t max, std::int64_t& out, bool required)
{
    const Json* member = Member(parent, place, name, required);
    if (!member)
        return !m_failed;
    const Json& value = *member;
    const std::string here = Child(place, name);
    if (!value.is_number_integer() ||
        (value.is_number_unsigned() &&
         value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())))
        return Fail(here, name, RangeText(min, max));
    const std::int64_t v = value.get<std::int64_t>();
    if (v < min || v > max)
        return Fail(here, name, RangeText(min, max));
    out = v;
    return true;
}

bool JsonFieldReader::Number(const Json& parent, const std::string& place, std::string_view name, double min,
                             double max, double& out)
{
    const Json* member = Member(parent, place, name, false);
    if (!member)
        return !m_failed;
    const Json& value = *member;
    const std::string here = Child(place, name);
    const std::string range = "must be a number between " + std::to_string(min) + " and " + std::to_string(max);
    if (!value.is_number())
        return Fail(here, name, range);
    const double v = value.get<double>();
    if (!std::isfinite(v) || v < min || v > max)
        return Fail(here, name, range);
    out = v;
    return true;
}

bool JsonFieldReader::Boolean(const Json& parent, const std::string& place, std::string_view name, bool& out,
                              bool required)
{
    const Json* member = Member(parent, place, name, required);
    if (!member)
        return !m_failed;
    const Json& value = *member;
    if (!value.is_boolean())
        return Fail(Child(place, name), name, "must be true or false");
    out = value.get<bool>();
    return true;
}

bool JsonFieldReader::Text(const Json& parent, const std::string& place, std::string_view name, std::size_t maxBytes,
                           std::string& out, bool required)
{
    const Json* member = Member(parent, place, name, required);
    if (!member)
        return !m_failed;
    const Json& value = *member;
    const std::string here = Child(place, name);
    if (!value.is_string())
        return Fail(here, name, "must be a text");
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() > maxBytes)
        return Fail(here, name, "must be at most " + std::to_string(maxBytes) + " bytes long");
    out = text;
    return true;
}

bool JsonFieldReader::Mac(const Json& parent, const std::string& place, std::string_view name, MacAddress& out,
                          bool required)
{
    const Json* member = Member(parent, place, name, required);
    if (!member)
        return !m_failed;
    const Json& value = *member;
    const std::string here = Child(place, name);
    std::optional<MacAddress> mac;
    if (value.is_string())
        mac = ParseMacAddress(value.get_ref<const std::string&>());
    if (!mac)
        return Fail(here, name, "must be six hexadecimal bytes such as \"00-0A-1B-2C-3D-4E\"");
    out = *mac;
    return true;
}

} // namespace driver
