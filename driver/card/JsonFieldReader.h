// Typed, range-checked access to the fields of a parsed JSON document (a scenario file). The first problem found is
// kept with the JSON path and the field name where it occurred; every accessor returns false from then on.
#pragma once

#include "driver/card/Scenario.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace driver {

class JsonFieldReader {
public:
    using Json = nlohmann::json;

    explicit JsonFieldReader(std::string_view fileName);

    bool Fail(const std::string& place, std::string_view field, const std::string& problem);
    bool failed() const { return m_failed; }
    const base::Error& error() const { return m_error; }

    // The object at place must be a JSON object holding no names other than allowed.
    bool CheckObject(const Json& value, const std::string& place, std::string_view field,
                     std::initializer_list<std::string_view> allowed);
    // A list of at most maxCount entries.
    bool CheckArray(const Json& value, const std::string& place, std::string_view field, std::size_t maxCount);

    // Optional members: a missing member leaves out unchanged and succeeds; required ones fail when missing.
    bool Unsigned(const Json& parent, const std::string& place, std::string_view name, std::uint64_t min,
                  std::uint64_t max, std::uint64_t& out, bool required = false);
    bool Signed(const Json& parent, const std::string& place, std::string_view name, std::int64_t min, std::int64_t max,
                std::int64_t& out, bool required = false);
    bool Number(const Json& parent, const std::string& place, std::string_view name, double min, double max,
                double& out);
    bool Boolean(const Json& parent, const std::string& place, std::string_view name, bool& out, bool required = false);
    bool Text(const Json& parent, const std::string& place, std::string_view name, std::size_t maxBytes,
              std::string& out, bool required = false);
    bool Mac(const Json& parent, const std::string& place, std::string_view name, MacAddress& out,
             bool required = false);

    // The optional list at parent's member name, of at most maxCount entries: null when it is missing (no
    // fault) or is no such list (a fault).
    const Json* List(const Json& parent, const std::string& place, std::string_view name, std::size_t maxCount);
    // Every entry of list, a whole number from min to max, handed in order to take, which may refuse it by
    // failing.
    bool EachUnsigned(const Json& list, const std::string& place, std::string_view field, std::uint64_t min,
                      std::uint64_t max, const std::function<bool(std::size_t, std::uint64_t)>& take);

    // One element of a list of numbers.
    bool UnsignedElement(const Json& value, const std::string& place, std::string_view field, std::uint64_t min,
                         std::uint64_t max, std::uint64_t& out);

    static std::string Child(const std::string& place, std::string_view name);
    static std::string Child(const std::string& place, std::size_t index);

private:
    bool Missing(const Json& parent, const std::string& place, std::string_view name, bool required);
    // The member to read: null when an earlier problem stopped the reading or the member is missing (which
    // fails a required one).
    const Json* Member(const Json& parent, const std::string& place, std::string_view name, bool required);

    std::string m_file;
    base::Error m_error;
    bool m_failed = false;
};

} // namespace driver
