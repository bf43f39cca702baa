// A form description is text: an object per component, nested as the components are, each with its
// properties, one a line:
//
//   object Form1: TForm1
//     Caption = 'A form'            text in single quotes; '' is a quote
//     Left = 248                    whole numbers, optionally negative
//     Color = clBtnFace             names (colours, booleans, handler names)
//     Font.Style = [fsBold]         sets of names
//     object Label1: TLabel
//       ...
//     end
//   end
//
// The description comes from a file, so the reader checks every bound and reports the first fault with
// its line.
#pragma once

#include "platform/base/Result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace forms {

constexpr std::size_t kMaxDescriptionBytes = 64 * 1024;
constexpr std::size_t kMaxDescriptionLine = 1024;
constexpr std::size_t kMaxObjects = 256;
constexpr std::size_t kMaxDepth = 8;
constexpr std::size_t kMaxNameLength = 63;
constexpr long kMaxNumber = 1'000'000;

struct Identifier {
    std::string name;
    friend bool operator==(const Identifier&, const Identifier&) = default;
};

struct NameSet {
    std::vector<std::string> names;
    friend bool operator==(const NameSet&, const NameSet&) = default;
};

using PropertyValue = std::variant<long, std::string, Identifier, NameSet>;

struct Property {
    std::string name; // may be dotted: "Font.Height"
    PropertyValue value;
    int line = 0;
};

struct FormObject {
    std::string name;
    std::string className;
    int line = 0;
    std::vector<Property> properties;
    std::vector<FormObject> children;

    const Property* Find(std::string_view propertyName) const;
};

// The root object, or the error with the line it is on (0: the description as a whole).
base::Result<FormObject> ParseFormDescription(std::string_view text);

} // namespace forms
