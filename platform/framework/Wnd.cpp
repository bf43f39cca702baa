#include "platform/framework/Wnd.h"

#include "platform/framework/DataExchange.h"
#include "platform/framework/EventLoop.h"
#include "platform/framework/PaintDC.h"
#include "platform/framework/detail/ButtonWindow.h"
#include "platform/framework/detail/Timers.h"
#include "platform/framework/detail/Window.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdint>
#include <cstdlib>

using fw::detail::Window;

namespace {

bool Live(HWND hWnd)
{
    return Window::IsLive(hWnd);
}

QWidget* WidgetOf(HWND hWnd)
{
    return Window::IsLive(hWnd) ? hWnd->Widget() : nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    if (!Live(m_hWnd) || m_hWnd->Owner() != this)
        return;
    if (m_hWnd->OwnedByObject())
        Window::Destroy(m_hWnd);
    else
        m_hWnd->Detach(this);
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    return Live(hWnd) ? hWnd->Owner() : nullptr;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    if (m_hWnd || !parent || !Live(parent->m_hWnd))
        return FALSE;
    Window* control = parent->m_hWnd->Child(static_cast<int>(id));
    return control ? SubclassWindow(control) : FALSE;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (m_hWnd || !Live(hWnd) || hWnd->OwnedByObject())
        return FALSE;
    hWnd->Attach(this);
    return TRUE;
}

HWND CWnd::UnsubclassWindow()
{
    HWND hWnd = m_hWnd;
    if (Live(hWnd))
        hWnd->Detach(this);
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::DestroyWindow()
{
    if (!Live(m_hWnd))
        return FALSE;
    Window::Destroy(m_hWnd);
    return TRUE;
}

CWnd* CWnd::GetDlgItem(int id) const
{
    if (!Live(m_hWnd))
        return nullptr;
    Window* control = m_hWnd->Child(id);
    return control ? control->Owner() : nullptr;
}

int CWnd::GetDlgCtrlID() const
{
    return Live(m_hWnd) ? m_hWnd->Id() : 0;
}

void CWnd::SetDlgItemText(int id, LPCTSTR text)
{
    if (CWnd* control = GetDlgItem(id))
        control->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    text.Empty();
    if (CWnd* control = GetDlgItem(id))
        control->GetWindowText(text);
    return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned)
{
    CString text;
    if (isSigned)
        text.Format(u"%d", static_cast<int>(value));
    else
        text.Format(u"%u", value);
    SetDlgItemText(id, text);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    CString text;
    GetDlgItemText(id, text);
    std::string digits = text.Trim().ToUtf8();
    char* end = nullptr;
    long long value = std::strtoll(digits.c_str(), &end, 10);
    bool ok = !digits.empty() && end && *end == '\0' &&
        (isSigned ? (value >= INT32_MIN && value <= INT32_MAX) : (value >= 0 && value <= UINT32_MAX));
    if (translated)
        *translated = ok ? TRUE : FALSE;
    return ok ? static_cast<UINT>(value) : 0;
}

void CWnd::CheckDlgButton(int id, UINT check)
{
    if (!Live(m_hWnd))
        return;
    if (auto* button = dynamic_cast<fw::detail::ButtonWindow*>(m_hWnd->Child(id)))
        button->SetCheck(static_cast<int>(check));
}

UINT CWnd::IsDlgButtonChecked(int id) const
{
    if (!Live(m_hWnd))
        return 0;
    auto* button = dynamic_cast<fw::detail::ButtonWindow*>(m_hWnd->Child(id));
    return button ? static_cast<UINT>(button->Check()) : 0;
}

void CWnd::SetWindowText(LPCTSTR text)
{
    if (Live(m_hWnd))
        m_hWnd->SetText(CString(text));
}

void CWnd::GetWindowText(CString& text) const
{
    text = Live(m_hWnd) ? m_hWnd->Text() : CString();
}

int CWnd::GetWindowTextLength() const
{
    return Live(m_hWnd) ? m_hWnd->Text().GetLength() : 0;
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    if (!Live(m_hWnd))
        return FALSE;
    BOOL wasDisabled = m_hWnd->IsEnabled() ? FALSE : TRUE;
    m_hWnd->SetEnabled(enable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    return Live(m_hWnd) && m_hWnd->IsEnabled() ? TRUE : FALSE;
}

BOOL CWnd::ShowWindow(int cmdShow)
{
    if (!Live(m_hWnd))
        return FALSE;
    BOOL wasVisible = m_hWnd->IsVisibleStyle() ? TRUE : FALSE;
    m_hWnd->SetVisible(cmdShow != SW_HIDE);
    if (cmdShow != SW_HIDE)
        m_hWnd->BringToTop();
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    return Live(m_hWnd) && m_hWnd->IsVisibleTree() ? TRUE : FALSE;
}

DWORD CWnd::GetStyle() const
{
    return Live(m_hWnd) ? m_hWnd->Style() : 0;
}

DWORD CWnd::GetExStyle() const
{
    return Live(m_hWnd) ? m_hWnd->ExStyle() : 0;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT)
{
    if (!Live(m_hWnd))
        return FALSE;
    DWORD style = (m_hWnd->Style() & ~remove) | add;
    m_hWnd->SetVisible((style & WS_VISIBLE) != 0);
    m_hWnd->SetEnabled((style & WS_DISABLED) == 0);
    m_hWnd->SetStyle(style);
    return TRUE;
}

CWnd* CWnd::GetParent() const
{
    if (!Live(m_hWnd) || !m_hWnd->Parent())
        return nullptr;
    return m_hWnd->Parent()->Owner();
}

CWnd* CWnd::GetTopLevelParent() const
{
    if (!Live(m_hWnd))
        return nullptr;
    Window* top = m_hWnd;
    while (top->Parent())
        top = top->Parent();
    return top->Owner();
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return Live(m_hWnd) ? m_hWnd->Send(message, wParam, lParam) : 0;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!Live(m_hWnd))
        return FALSE;
    HWND target = m_hWnd;
    fw::CurrentLoop().Post([target, message, wParam, lParam] {
        if (Live(target))
            target->Send(message, wParam, lParam);
    });
    return TRUE;
}

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    QWidget* widget = WidgetOf(m_hWnd);
    if (!widget)
        return;
    CWnd* around = alternateOwner ? alternateOwner : GetParent();
    QWidget* aroundWidget = around ? WidgetOf(around->m_hWnd) : nullptr;
    QWidget* parentWidget = m_hWnd->Parent() ? m_hWnd->Parent()->Widget() : nullptr;
    QRect area;
    if (aroundWidget && !parentWidget)
        area = aroundWidget->frameGeometry();
    else if (parentWidget)
        area = parentWidget->rect();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    QRect frame = widget->frameGeometry();
    widget->move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

void CWnd::Invalidate(BOOL)
{
    if (QWidget* widget = WidgetOf(m_hWnd))
        widget->update();
}

void CWnd::UpdateWindow()
{
    QWidget* widget = WidgetOf(m_hWnd);
    if (widget && widget->isVisible())
        widget->repaint();
}

void CWnd::GetClientRect(LPRECT rect) const
{
    if (!rect)
        return;
    *rect = RECT{};
    if (QWidget* widget = WidgetOf(m_hWnd))
        *rect = RECT{0, 0, widget->width(), widget->height()};
}

void CWnd::GetWindowRect(LPRECT rect) const
{
    if (!rect)
        return;
    *rect = RECT{};
    if (QWidget* widget = WidgetOf(m_hWnd)) {
        QRect g = widget->geometry();
        *rect = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    }
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL)
{
    if (QWidget* widget = WidgetOf(m_hWnd))
        widget->setGeometry(x, y, width, height);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    if (rect)
        MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

void CWnd::SetFocus()
{
    if (QWidget* widget = WidgetOf(m_hWnd))
        widget->setFocus();
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void*)
{
    if (!Live(m_hWnd) || m_hWnd->IsDestroying())
        return 0;
    fw::detail::StartTimer(m_hWnd, id, elapse);
    return id == 0 ? 1 : id;
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    return Live(m_hWnd) && fw::detail::StopTimer(m_hWnd, id) ? TRUE : FALSE;
}

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    if (!Live(m_hWnd) || m_hWnd->IsDestroying())
        return FALSE;
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return exchange.Failed() ? FALSE : TRUE;
}

void CWnd::DoDataExchange(CDataExchange*)
{}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CurrentMessage saved = m_current;
    m_current = CurrentMessage{message, wParam, lParam};
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    m_current = saved;
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        *result = 0;
        return OnCommand(wParam, lParam);
    }
    if (message == WM_NOTIFY)
        return OnNotify(wParam, lParam, result);
    const fw::MessageMapEntry* entry = fw::FindMessageEntry(GetMessageMap(), message, 0, 0);
    if (!entry)
        return FALSE;
    *result = entry->thunk(this, wParam, lParam);
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const fw::MessageMapEntry* entry = fw::FindMessageEntry(GetMessageMap(), WM_COMMAND, HIWORD(wParam),
                                                            LOWORD(wParam));
    if (!entry)
        return FALSE;
    entry->thunk(this, wParam, lParam);
    return TRUE;
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return FALSE;
    const fw::MessageMapEntry* entry = fw::FindMessageEntry(GetMessageMap(), WM_NOTIFY, header->code,
                                                            static_cast<UINT>(header->idFrom));
    if (!entry)
        return FALSE;
    *result = entry->thunk(this, wParam, lParam);
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return Live(m_hWnd) ? m_hWnd->ClassProc(message, wParam, lParam) : 0;
}

LRESULT CWnd::Default()
{
    return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam);
}

void CWnd::PostNcDestroy()
{}

void CWnd::OnTimer(UINT_PTR)
{
    Default();
}

void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnPaint()
{
    CPaintDC dc(this);
}

BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}

void CWnd::OnClose()
{
    Default();
}
