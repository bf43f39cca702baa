// The printf engine behind CString::Format: the C runtime's conversions over UTF-16, type-safe.
#include "platform/win/CString.h"

#include <algorithm>
#include <cstdio>

namespace win {

FormatArg MakeFormatArg(const CString& s)
{
    return MakeFormatArg(s.view());
}
FormatArg MakeFormatArg(const char16_t* s)
{
    return MakeFormatArg(std::u16string_view(s ? s : u""));
}

// Only a view is kept, so the characters must stay alive until FormatText returns. CString::Format
// assigns its member after that return, so a string can be an argument to its own Format.
FormatArg MakeFormatArg(std::u16string_view s)
{
    FormatArg a;
    a.kind = FormatArg::Kind::Text;
    a.text = s;
    return a;
}

FormatArg MakeFormatArg(double v)
{
    FormatArg a;
    a.kind = FormatArg::Kind::Double;
    a.d = v;
    return a;
}

FormatArg MakeFormatArg(const void* p)
{
    FormatArg a;
    a.kind = FormatArg::Kind::Pointer;
    // Only u is filled in, and the pointer conversion reads u.
    a.u = reinterpret_cast<std::uintptr_t>(p);
    return a;
}

namespace {

struct Spec {
    std::string flags;
    // -1 means "not given" for width and precision. Precision 0 is a real value: "%.0f" drops the
    // decimals, while "%f" prints six.
    int width = -1;
    int precision = -1;
    char conversion = 0;
};

// Each byte becomes one UTF-16 unit, which is right only for ASCII, such as the digits and signs
// of formatted numbers.
std::u16string Widen(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

// Numbers go through the C runtime with a narrow format built from the same flags, width and precision.
std::string NarrowFormat(const Spec& spec, const char* length)
{
    // With flags "-", width 8, precision 3, conversion x and length "ll" this builds "%-8.3llx".
    // The length comes from the caller, not from the format text, so it matches the type actually
    // passed.
    std::string f(1, '%');
    f.append(spec.flags);
    if (spec.width >= 0)
        f.append(std::to_string(spec.width));
    if (spec.precision >= 0) {
        f.push_back('.');
        f.append(std::to_string(spec.precision));
    }
    f.append(length);
    f.push_back(spec.conversion);
    return f;
}

// The value goes through a variadic call, so T must be exactly what the format names: long long
// types with "ll", double with no length.
template <typename T>
std::string CFormat(const std::string& format, T value)
{
    char buffer[512];
    int n = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    if (n < 0)
        return {};
    // snprintf returns the full length without the null, so 511 characters still fit the buffer.
    // At 512 the text was cut, and a second pass writes into a string with room for the null,
    // which is then trimmed off.
    if (static_cast<std::size_t>(n) < sizeof buffer)
        return std::string(buffer, static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), format.c_str(), value);
    big.resize(static_cast<std::size_t>(n));
    return big;
}

// Width is a minimum, so longer text passes through whole. "ab" with width 5 gets three blanks in
// front, or behind with the "-" flag. The "0" flag has no effect here.
std::u16string Pad(std::u16string body, const Spec& spec)
{
    if (spec.width > 0 && body.size() < static_cast<std::size_t>(spec.width)) {
        std::u16string fill(static_cast<std::size_t>(spec.width) - body.size(), u' ');
        body = spec.flags.find('-') != std::string::npos ? body + fill : fill + body;
    }
    return body;
}

std::u16string FormatOne(const Spec& spec, const FormatArg* arg)
{
    static const FormatArg none{};
    const FormatArg& a = arg ? *arg : none;
    switch (spec.conversion) {
    case 'd':
    case 'i': {
        // A double is truncated toward zero. In the branch below, an unsigned 0xFFFFFFFF becomes
        // -1, while 0x1FFFFFFFF is too wide for 32 bits and keeps its 64-bit value.
        std::int64_t v = a.kind == FormatArg::Kind::Double ? static_cast<std::int64_t>(a.d) : a.i;
        // An unsigned 32-bit word given to "%d" reads as signed, as the C runtime reads it.
        if (a.kind == FormatArg::Kind::Unsigned && a.u <= 0xFFFFFFFFu)
            v = static_cast<std::int32_t>(static_cast<std::uint32_t>(a.u));
        return Widen(CFormat(NarrowFormat(spec, "ll"), static_cast<long long>(v)));
    }
    case 'u':
    case 'x':
    case 'X':
    case 'o': {
        // A negative value that fits in 32 bits prints as a 32-bit word, so -1 gives FFFFFFFF
        // under "%X" whether it came as a short or as a 64-bit integer. Lower values keep their
        // 64-bit pattern.
        std::uint64_t v = a.u;
        if (a.kind == FormatArg::Kind::Signed && a.i < 0 && a.i >= INT32_MIN)
            v = static_cast<std::uint32_t>(a.i);
        return Widen(CFormat(NarrowFormat(spec, "ll"), static_cast<unsigned long long>(v)));
    }
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G': {
        // Integers are converted by value, so "%f" with the integer 3 prints 3.000000.
        double v = a.kind == FormatArg::Kind::Double ? a.d
            : a.kind == FormatArg::Kind::Signed      ? static_cast<double>(a.i)
                                                     : static_cast<double>(a.u);
        return Widen(CFormat(NarrowFormat(spec, ""), v));
    }
    case 'c': {
        std::u16string body(1,
                            static_cast<char16_t>(a.kind == FormatArg::Kind::Signed ? a.i
                                                                                    : static_cast<std::int64_t>(a.u)));
        return Pad(body, spec);
    }
    case 's':
    case 'S': {
        std::u16string body(a.kind == FormatArg::Kind::Text ? a.text : std::u16string_view{});
        // The cut comes before the padding and counts UTF-16 units: "%5.2s" with "abc" gives three
        // blanks and "ab".
        if (spec.precision >= 0 && body.size() > static_cast<std::size_t>(spec.precision))
            body.resize(static_cast<std::size_t>(spec.precision));
        return Pad(body, spec);
    }
    case 'p':
        // Flags, width and precision are ignored here. Eight digits is a minimum, so larger
        // addresses print longer.
        return Widen(CFormat("%08llX", static_cast<unsigned long long>(a.u)));
    default:
        return {};
    }
}

} // namespace

std::u16string FormatText(std::u16string_view format, const std::vector<FormatArg>& args)
{
    std::u16string out;
    std::size_t next = 0;
    // Arguments are consumed strictly left to right, and running out yields null instead of
    // reading past the vector. In "%*.*f" the width, the precision and the value are therefore
    // taken in that order.
    auto take = [&]() -> const FormatArg* { return next < args.size() ? &args[next++] : nullptr; };
    auto takeInt = [&]() -> int {
        const FormatArg* a = take();
        return a ? static_cast<int>(a->i) : 0;
    };

    for (std::size_t i = 0; i < format.size(); ++i) {
        char16_t c = format[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        // A lone "%" at the end of the format prints nothing.
        if (++i >= format.size())
            break;
        if (format[i] == u'%') {
            out += u'%';
            continue;
        }
        Spec spec;
        while (i < format.size() && std::u16string_view(u"-+ 0#").find(format[i]) != std::u16string_view::npos)
            spec.flags += static_cast<char>(format[i++]);
        if (i < format.size() && format[i] == u'*') {
            spec.width = takeInt();
            // A negative "*" width means left alignment: -6 becomes the "-" flag with width 6.
            if (spec.width < 0) {
                spec.flags += '-';
                spec.width = -spec.width;
            }
            ++i;
        } else {
            // The max turns the "not given" -1 into 0 at the first digit, so "12" goes to 1 and
            // then 12.
            while (i < format.size() && format[i] >= u'0' && format[i] <= u'9')
                spec.width = std::max(spec.width, 0) * 10 + (format[i++] - u'0');
        }
        if (i < format.size() && format[i] == u'.') {
            ++i;
            // A dot with no digits after it means precision 0.
            spec.precision = 0;
            if (i < format.size() && format[i] == u'*') {
                spec.precision = std::max(takeInt(), 0);
                ++i;
            } else {
                while (i < format.size() && format[i] >= u'0' && format[i] <= u'9')
                    spec.precision = spec.precision * 10 + (format[i++] - u'0');
            }
        }
        // The digits in this set serve I64 and I32; those of a written width or precision have
        // been consumed by now.
        while (i < format.size() && std::u16string_view(u"hlLqjztI6432").find(format[i]) != std::u16string_view::npos)
            ++i;
        if (i >= format.size())
            break;
        spec.conversion = static_cast<char>(format[i]);
        // An unknown conversion prints its own character and takes no value, so later conversions
        // still get their arguments.
        if (std::string_view("diuxXocsSfFeEgGp").find(spec.conversion) == std::string_view::npos) {
            out += format[i];
            continue;
        }
        out += FormatOne(spec, take());
    }
    return out;
}

} // namespace win
