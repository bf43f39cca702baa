#include "platform/win/CString.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>

namespace win {

FormatArg MakeFormatArg(const CString& s) { return MakeFormatArg(s.view()); }
FormatArg MakeFormatArg(const char16_t* s) { return MakeFormatArg(std::u16string_view(s ? s : u"")); }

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
    a.u = reinterpret_cast<std::uintptr_t>(p);
    return a;
}

namespace {

struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    char conversion = 0;
};

std::u16string Widen(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

// Numbers go through the C runtime with a narrow format built from the same flags, width and precision.
std::string NarrowFormat(const Spec& spec, const char* length)
{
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

template <typename T>
std::string CFormat(const std::string& format, T value)
{
    char buffer[512];
    int n = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    if (n < 0)
        return {};
    if (static_cast<std::size_t>(n) < sizeof buffer)
        return std::string(buffer, static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), format.c_str(), value);
    big.resize(static_cast<std::size_t>(n));
    return big;
}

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
        double v = a.kind == FormatArg::Kind::Double ? a.d
                   : a.kind == FormatArg::Kind::Signed ? static_cast<double>(a.i)
                                                       : static_cast<double>(a.u);
        return Widen(CFormat(NarrowFormat(spec, ""), v));
    }
    case 'c': {
        std::u16string body(1, static_cast<char16_t>(a.kind == FormatArg::Kind::Signed ? a.i : static_cast<std::int64_t>(a.u)));
        return Pad(body, spec);
    }
    case 's':
    case 'S': {
        std::u16string body(a.kind == FormatArg::Kind::Text ? a.text : std::u16string_view{});
        if (spec.precision >= 0 && body.size() > static_cast<std::size_t>(spec.precision))
            body.resize(static_cast<std::size_t>(spec.precision));
        return Pad(body, spec);
    }
    case 'p':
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
            if (spec.width < 0) {
                spec.flags += '-';
                spec.width = -spec.width;
            }
            ++i;
        } else {
            while (i < format.size() && format[i] >= u'0' && format[i] <= u'9')
                spec.width = std::max(spec.width, 0) * 10 + (format[i++] - u'0');
        }
        if (i < format.size() && format[i] == u'.') {
            ++i;
            spec.precision = 0;
            if (i < format.size() && format[i] == u'*') {
                spec.precision = std::max(takeInt(), 0);
                ++i;
            } else {
                while (i < format.size() && format[i] >= u'0' && format[i] <= u'9')
                    spec.precision = spec.precision * 10 + (format[i++] - u'0');
            }
        }
        while (i < format.size() && std::u16string_view(u"hlLqjztI6432").find(format[i]) != std::u16string_view::npos)
            ++i;
        if (i >= format.size())
            break;
        spec.conversion = static_cast<char>(format[i]);
        if (std::string_view("diuxXocsSfFeEgGp").find(spec.conversion) == std::string_view::npos) {
            out += format[i];
            continue;
        }
        out += FormatOne(spec, take());
    }
    return out;
}

} // namespace win

CString CString::FromUtf8(std::string_view utf8)
{
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto b = static_cast<unsigned char>(utf8[i]);
        char32_t cp = 0xFFFD;
        std::size_t n = 1;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            n = 2;
        } else if ((b & 0xF0) == 0xE0) {
            n = 3;
        } else if ((b & 0xF8) == 0xF0) {
            n = 4;
        }
        if (n > 1) {
            if (i + n > utf8.size()) {
                cp = 0xFFFD;
                n = 1;
            } else {
                cp = b & (0x7F >> n);
                for (std::size_t k = 1; k < n; ++k) {
                    auto cb = static_cast<unsigned char>(utf8[i + k]);
                    if ((cb & 0xC0) != 0x80) {
                        cp = 0xFFFD;
                        n = k;
                        break;
                    }
                    cp = (cp << 6) | (cb & 0x3F);
                }
            }
        }
        i += n;
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else if (cp > 0x10FFFF) {
            out += u'\uFFFD';
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return CString(std::move(out));
}

std::string CString::ToUtf8() const
{
    std::string out;
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        char32_t cp = m_text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < m_text.size() && m_text[i + 1] >= 0xDC00 && m_text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (m_text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

namespace {
char16_t FoldCase(char16_t c)
{
    return c < 0x80 ? static_cast<char16_t>(std::towlower(c)) : c;
}
} // namespace

int CString::CompareNoCase(const char16_t* s) const
{
    std::u16string_view other(s ? s : u"");
    std::size_t n = std::min(m_text.size(), other.size());
    for (std::size_t i = 0; i < n; ++i) {
        char16_t a = FoldCase(m_text[i]);
        char16_t b = FoldCase(other[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return m_text.size() == other.size() ? 0 : (m_text.size() < other.size() ? -1 : 1);
}

int CString::Find(char16_t c, int start) const
{
    if (start < 0 || static_cast<std::size_t>(start) > m_text.size())
        return -1;
    auto pos = m_text.find(c, static_cast<std::size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char16_t* s, int start) const
{
    if (start < 0 || static_cast<std::size_t>(start) > m_text.size())
        return -1;
    auto pos = m_text.find(s ? s : u"", static_cast<std::size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char16_t c) const
{
    auto pos = m_text.rfind(c);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

CString CString::Left(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.substr(0, static_cast<std::size_t>(count)));
}

CString CString::Mid(int first) const
{
    first = std::clamp(first, 0, GetLength());
    return CString(m_text.substr(static_cast<std::size_t>(first)));
}

CString CString::Mid(int first, int count) const
{
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.substr(m_text.size() - static_cast<std::size_t>(count)));
}

CString& CString::MakeUpper()
{
    for (auto& c : m_text)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return *this;
}

CString& CString::MakeLower()
{
    for (auto& c : m_text)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return *this;
}

namespace {
bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}
} // namespace

CString& CString::TrimLeft()
{
    std::size_t i = 0;
    while (i < m_text.size() && IsBlank(m_text[i]))
        ++i;
    m_text.erase(0, i);
    return *this;
}

CString& CString::TrimRight()
{
    while (!m_text.empty() && IsBlank(m_text.back()))
        m_text.pop_back();
    return *this;
}

int CString::Replace(const char16_t* from, const char16_t* to)
{
    std::u16string_view f(from ? from : u"");
    std::u16string_view t(to ? to : u"");
    if (f.empty())
        return 0;
    int count = 0;
    std::size_t pos = 0;
    while ((pos = m_text.find(f, pos)) != std::u16string::npos) {
        m_text.replace(pos, f.size(), t);
        pos += t.size();
        ++count;
    }
    return count;
}

char16_t* CString::GetBuffer(int minLength)
{
    std::size_t want = static_cast<std::size_t>(std::max(minLength, 0));
    if (m_text.size() < want)
        m_text.resize(want, u'\0');
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0) {
        auto end = m_text.find(u'\0');
        if (end != std::u16string::npos)
            m_text.resize(end);
    } else {
        m_text.resize(std::min(static_cast<std::size_t>(newLength), m_text.size()));
    }
}
