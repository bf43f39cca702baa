// CString's own operations: comparing, searching, cutting, case, trimming, replacing, its buffer.
#include "platform/win/CString.h"

#include <algorithm>
#include <cwctype>

namespace {
// Folds only ASCII, since towlower depends on the locale above that. Accented letters therefore
// compare as different from their other case.
char16_t FoldCase(char16_t c)
{
    return c < 0x80 ? static_cast<char16_t>(std::towlower(c)) : c;
}
} // namespace

// The first differing character decides; if one text is the start of the other, the shorter sorts
// first, so "ab" against "ABC" gives -1. Folding is to lower case, which puts '_' (0x5F) before
// 'A', counted as 0x61. Null compares as an empty text.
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
    // A start equal to the length is allowed and simply finds nothing; beyond it, or below 0, the
    // answer is -1.
    if (start < 0 || static_cast<std::size_t>(start) > m_text.size())
        return -1;
    auto pos = m_text.find(c, static_cast<std::size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char16_t* s, int start) const
{
    if (start < 0 || static_cast<std::size_t>(start) > m_text.size())
        return -1;
    // An empty or null text is found at start itself, even at the very end: in "abc" from 3 it
    // gives 3.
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
    // Counts out of range are clamped: a negative one gives an empty string, one too large the
    // whole text.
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
    // Clamped to what is left after first, which avoids adding the two and overflowing. Mid(2, 10)
    // of "abcd" has 2 left and gives "cd". Clamping first also keeps substr from throwing.
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.substr(m_text.size() - static_cast<std::size_t>(count)));
}

// Changes only a to z, in place and whatever the locale, and returns the string itself so that
// calls can be chained.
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
// Only these six ASCII characters count as blank; a no-break space, for one, is not trimmed.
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
    // The blanks are counted first and erased in one go, so the rest of the text moves only once.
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
    // An empty text matches at every position, so the loop below would not end.
    if (f.empty())
        return 0;
    int count = 0;
    std::size_t pos = 0;
    while ((pos = m_text.find(f, pos)) != std::u16string::npos) {
        m_text.replace(pos, f.size(), t);
        // Continues after the inserted text, so that is not searched again: replacing "a" by "aa"
        // in "aa" gives "aaaa" and 2. Text joined by a deletion is not matched across the cut
        // either: removing "ab" from "aabb" leaves "ab" and returns 1.
        pos += t.size();
        ++count;
    }
    return count;
}

// Grows the text with zeros to at least minLength but does not shrink it. Until ReleaseBuffer is
// called the length includes that padding, and a later change that reallocates the text makes the
// pointer stale.
char16_t* CString::GetBuffer(int minLength)
{
    std::size_t want = static_cast<std::size_t>(std::max(minLength, 0));
    if (m_text.size() < want)
        m_text.resize(want, u'\0');
    return m_text.data();
}

// A negative length cuts at the first zero: after GetBuffer(10) and writing "hi" with its
// terminator, the text is "hi". If there is no zero the length stays.
void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0) {
        auto end = m_text.find(u'\0');
        if (end != std::u16string::npos)
            m_text.resize(end);
    } else {
        // Can only shorten; a length beyond the buffer is cut to its size.
        m_text.resize(std::min(static_cast<std::size_t>(newLength), m_text.size()));
    }
}
