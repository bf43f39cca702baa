// A drop-down list for tests: keeps its entries in a vector, sorted like a CBS_SORT combo box when asked.
#pragma once

#include "platform/win/ComboList.h"

#include <algorithm>
#include <string>
#include <vector>

namespace test {

class TestComboList final : public CComboList {
public:
    explicit TestComboList(bool sorted = true) : m_sorted(sorted) {}

    int AddString(LPCTSTR text) override
    {
        std::u16string entry = text ? text : u"";
        auto at = m_sorted ? std::upper_bound(entries.begin(), entries.end(), entry, LessNoCase) : entries.end();
        return static_cast<int>(entries.insert(at, entry) - entries.begin());
    }
    int SetCurSel(int index) override
    {
        if (index < 0 || index >= GetCount()) {
            selected = -1;
            return -1;
        }
        selected = index;
        return index;
    }
    int GetCount() const override { return static_cast<int>(entries.size()); }

    std::vector<std::u16string> entries;
    int selected = -1;

private:
    // A sorted combo box compares without regard to case.
    static bool LessNoCase(const std::u16string& a, const std::u16string& b)
    {
        auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [&](char16_t x, char16_t y) { return lower(x) < lower(y); });
    }
    bool m_sorted;
};

} // namespace test
