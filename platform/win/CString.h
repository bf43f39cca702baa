// CString: the handheld's UTF-16 text type, with the printf subset that the system formats with.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class CString;

namespace win {

// One formatting argument, kept by value so that Format is type-safe.
struct FormatArg {
    enum class Kind { Signed, Unsigned, Double, Text, Pointer };
    Kind kind = Kind::Signed;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double d = 0.0;
    std::u16string_view text;
};

FormatArg MakeFormatArg(const CString& s);
FormatArg MakeFormatArg(const char16_t* s);
FormatArg MakeFormatArg(std::u16string_view s);
FormatArg MakeFormatArg(double v);
FormatArg MakeFormatArg(const void* p);

template <typename T>
requires std::is_integral_v<T> || std::is_enum_v<T> FormatArg MakeFormatArg(T v)
{
    FormatArg a;
    if constexpr (std::is_enum_v<T>) {
        return MakeFormatArg(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_signed_v<T>) {
        a.kind = FormatArg::Kind::Signed;
        a.i = v;
        a.u = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(v));
    } else {
        a.kind = FormatArg::Kind::Unsigned;
        a.u = v;
        a.i = static_cast<std::int64_t>(v);
    }
    return a;
}

// Formats like the C runtime's swprintf for the conversions d i u x X c s f e g p and %%, with flags
// "-+ 0#", width and precision (numbers or "*"), and length modifiers h l ll I64 (accepted, ignored:
// each argument carries its own width). A missing argument formats as empty or zero.
std::u16string FormatText(std::u16string_view format, const std::vector<FormatArg>& args);

} // namespace win

class CString {
public:
    CString() = default;
    CString(const char16_t* s) : m_text(s ? s : u"") {}
    CString(const char16_t* s, int length) : m_text(s, static_cast<std::size_t>(length)) {}
    CString(std::u16string s) : m_text(std::move(s)) {}
    CString(std::u16string_view s) : m_text(s) {}
    CString(char16_t c, int repeat = 1) : m_text(static_cast<std::size_t>(repeat), c) {}

    // UTF-8 text from the program's own sources (file names, options); not for card bytes (see CodePage.h).
    static CString FromUtf8(std::string_view utf8);
    std::string ToUtf8() const;

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    char16_t GetAt(int i) const { return m_text.at(static_cast<std::size_t>(i)); }
    char16_t operator[](int i) const { return GetAt(i); }
    void SetAt(int i, char16_t c) { m_text.at(static_cast<std::size_t>(i)) = c; }

    operator LPCTSTR() const { return m_text.c_str(); }
    const char16_t* c_str() const { return m_text.c_str(); }
    const std::u16string& str() const { return m_text; }
    std::u16string_view view() const { return m_text; }

    CString& operator=(const char16_t* s)
    {
        m_text = s ? s : u"";
        return *this;
    }
    CString& operator+=(const CString& s)
    {
        m_text += s.m_text;
        return *this;
    }
    CString& operator+=(const char16_t* s)
    {
        m_text += s ? s : u"";
        return *this;
    }
    CString& operator+=(char16_t c)
    {
        m_text += c;
        return *this;
    }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_text + b.m_text); }
    friend CString operator+(const CString& a, const char16_t* b) { return CString(a.m_text + (b ? b : u"")); }
    friend CString operator+(const char16_t* a, const CString& b) { return CString((a ? a : u"") + b.m_text); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const char16_t* b) { return a.m_text == (b ? b : u""); }
    friend auto operator<=>(const CString& a, const CString& b) { return a.m_text <=> b.m_text; }

    int Compare(const char16_t* s) const { return m_text.compare(s ? s : u""); }
    int CompareNoCase(const char16_t* s) const;
    int Find(char16_t c, int start = 0) const;
    int Find(const char16_t* s, int start = 0) const;
    int ReverseFind(char16_t c) const;
    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;
    CString& MakeUpper();
    CString& MakeLower();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim()
    {
        TrimRight();
        return TrimLeft();
    }
    int Replace(const char16_t* from, const char16_t* to);

    template <typename... Args>
    void Format(const char16_t* format, const Args&... args)
    {
        m_text = win::FormatText(format ? format : u"", {win::MakeFormatArg(args)...});
    }

    // Room for at least minLength units plus the terminating null; ReleaseBuffer takes the text up to
    // the first null (or newLength units when given).
    char16_t* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

private:
    std::u16string m_text;
};

template <typename... Args>
CString FormatString(const char16_t* format, const Args&... args)
{
    CString s;
    s.Format(format, args...);
    return s;
}
