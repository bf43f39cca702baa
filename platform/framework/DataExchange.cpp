/*
 * Moves values between dialog members and controls, in the direction given by m_bSaveAndValidate:
 * TRUE reads the controls, FALSE fills them. Each DDX function first asks Skip, so once Fail has
 * run, the later calls in the same DoDataExchange leave their members alone. Members read before
 * the failure keep their new values. Numbers share ExchangeNumber, which formats them one way and
 * parses them with ParseWhole the other way.
 */
#include "platform/framework/DataExchange.h"

#include "platform/framework/ComboBox.h"
#include "platform/framework/detail/ButtonWindow.h"
#include "platform/framework/detail/Window.h"
#include "platform/win/Prompt.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace {

bool Skip(CDataExchange* pDX)
{
    return !pDX || !pDX->m_pDlgWnd || pDX->Failed();
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// A whole decimal number with an optional sign, blanks around it allowed, within [low, high].
std::optional<std::int64_t> ParseWhole(const CString& text, std::int64_t low, std::int64_t high)
{
    std::u16string_view s = text.view();
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    std::size_t end = s.size();
    while (end > i && IsBlank(s[end - 1]))
        --end;
    bool negative = false;
    if (i < end && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    // Blank text or a lone sign has no digits left, so an empty edit box fails the exchange and is
    // not read as 0.
    if (i == end)
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < end; ++i) {
        if (s[i] < u'0' || s[i] > u'9')
            return std::nullopt;
        value = value * 10 + (s[i] - u'0');
        // For int, 2147483648 gets past this test because it may be the magnitude of the lowest
        // value; the range check below then accepts it only with a minus sign.
        if (value > high + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

template <typename T>
void ExchangeNumber(CDataExchange* pDX, int id, T& value, const char16_t* format, const char16_t* message)
{
    if (Skip(pDX))
        return;
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        text.Format(format, value);
        pDX->m_pDlgWnd->SetDlgItemText(id, text);
        return;
    }
    CString text;
    pDX->m_pDlgWnd->GetDlgItemText(id, text);
    auto parsed = ParseWhole(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    if (!parsed) {
        // The box comes before Fail, so the focus moves to the bad control once the user has
        // closed it. The member keeps its old value.
        AfxMessageBox(CString(message), MB_ICONWARNING);
        pDX->Fail(id);
        return;
    }
    value = static_cast<T>(*parsed);
}

} // namespace

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
{}

void CDataExchange::Fail(int failedId)
{
    // Nothing clears the flag, so each exchange needs a new CDataExchange.
    m_failed = true;
    if (CWnd* control = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(failedId) : nullptr)
        control->SetFocus();
}

void DDX_Text(CDataExchange* pDX, int id, CString& value)
{
    if (Skip(pDX))
        return;
    if (pDX->m_bSaveAndValidate)
        pDX->m_pDlgWnd->GetDlgItemText(id, value);
    else
        pDX->m_pDlgWnd->SetDlgItemText(id, value);
}

void DDX_Text(CDataExchange* pDX, int id, int& value)
{
    ExchangeNumber(pDX, id, value, u"%d", fw::kIntegerMessage);
}

void DDX_Text(CDataExchange* pDX, int id, UINT& value)
{
    ExchangeNumber(pDX, id, value, u"%u", fw::kUnsignedMessage);
}

void DDX_Text(CDataExchange* pDX, int id, long& value)
{
    ExchangeNumber(pDX, id, value, u"%ld", fw::kIntegerMessage);
}

void DDX_Text(CDataExchange* pDX, int id, unsigned long& value)
{
    ExchangeNumber(pDX, id, value, u"%lu", fw::kUnsignedMessage);
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    // Runs in both directions but attaches only while control has no window, so repeated exchanges
    // are harmless.
    if (Skip(pDX) || control.GetSafeHwnd())
        return;
    control.SubclassDlgItem(static_cast<UINT>(id), pDX->m_pDlgWnd);
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index)
{
    if (Skip(pDX))
        return;
    auto* combo = dynamic_cast<CComboBox*>(pDX->m_pDlgWnd->GetDlgItem(id));
    // A control that is missing or is not a CComboBox object leaves index as it was.
    if (!combo)
        return;
    if (pDX->m_bSaveAndValidate)
        index = combo->GetCurSel();
    else
        combo->SetCurSel(index);
}

void DDX_Radio(CDataExchange* pDX, int id, int& value)
{
    if (Skip(pDX) || !fw::detail::Window::IsLive(pDX->m_pDlgWnd->GetSafeHwnd()))
        return;
    auto group = fw::detail::RadioGroupFrom(pDX->m_pDlgWnd->GetSafeHwnd()->Child(id));
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (std::size_t i = 0; i < group.size(); ++i) {
            // SetCheck by code can leave several buttons checked; the last one wins, so checks on
            // buttons 0 and 2 give 2.
            if (group[i]->Check() == BST_CHECKED)
                value = static_cast<int>(i);
        }
        return;
    }
    // A value outside the group, such as -1, unchecks every button in it.
    for (std::size_t i = 0; i < group.size(); ++i)
        group[i]->SetCheck(static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
}

void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    if (Skip(pDX))
        return;
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(pDX->m_pDlgWnd->IsDlgButtonChecked(id));
    else
        pDX->m_pDlgWnd->CheckDlgButton(id, static_cast<UINT>(value));
}
