#include "platform/framework/detail/Window.h"

#include "platform/framework/DC.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/Wnd.h"
#include "platform/framework/detail/Dispatch.h"
#include "platform/framework/detail/QtConversions.h"
#include "platform/framework/detail/Timers.h"
#include "platform/framework/detail/WindowEventFilter.h"

#include <QGuiApplication>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace fw::detail {

namespace {

std::unordered_set<const Window*>& LiveWindows()
{
    static std::unordered_set<const Window*> live;
    return live;
}

std::vector<Window*>& TopLevelList()
{
    static std::vector<Window*> list;
    return list;
}

// Which window a widget stands for: a table of the framework's own rather than a dynamic property, which
// Qt looks up by name among the widget class's properties on every event the filter sees.
std::unordered_map<const QWidget*, Window*>& WidgetWindows()
{
    static std::unordered_map<const QWidget*, Window*> windows;
    return windows;
}

void Erase(std::vector<Window*>& list, const Window* window)
{
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

} // namespace

Window::Window(WindowClass cls, Window* parent, int id, DWORD style, DWORD exStyle)
    : m_class(cls), m_id(id), m_style(style), m_exStyle(exStyle), m_parent(parent)
{
    LiveWindows().insert(this);
    if (m_parent)
        m_parent->m_children.push_back(this);
    else
        TopLevelList().push_back(this);
}

Window::~Window()
{
    LiveWindows().erase(this);
    ForgetWidgetKey();
}

void Window::ForgetWidgetKey()
{
    const auto it = WidgetWindows().find(m_widgetKey);
    if (it != WidgetWindows().end() && it->second == this)
        WidgetWindows().erase(it);
    m_widgetKey = nullptr;
}

bool Window::IsLive(const Window* window)
{
    return window && LiveWindows().count(window) != 0;
}

Window* Window::FromWidget(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    const auto it = WidgetWindows().find(widget);
    if (it == WidgetWindows().end())
        return nullptr;
    // A widget gone and another made at its address is not the window's.
    Window* window = it->second;
    return IsLive(window) && window->Widget() == widget ? window : nullptr;
}

const std::vector<Window*>& Window::TopLevels()
{
    return TopLevelList();
}

void Window::BringToTop()
{
    if (!IsTopLevel())
        return;
    Erase(TopLevelList(), this);
    TopLevelList().push_back(this);
    // The offscreen platform has no stacking order to change.
    QWidget* widget = Widget();
    if (widget && widget->isVisible() && QGuiApplication::platformName() != QStringLiteral("offscreen"))
        widget->raise();
}

Window* Window::Child(int id) const
{
    for (Window* child : m_children) {
        if (child->m_id == id && !child->m_destroying)
            return child;
    }
    return nullptr;
}

void Window::Attach(CWnd* wnd)
{
    m_owner = wnd;
    wnd->m_hWnd = this;
}

void Window::Detach(CWnd* wnd)
{
    if (m_owner != wnd)
        return;
    wnd->m_hWnd = nullptr;
    m_owner = m_permanent.get();
    if (m_owner)
        m_owner->m_hWnd = this;
}

void Window::SetPermanent(std::unique_ptr<CWnd> wnd)
{
    m_permanent = std::move(wnd);
    Attach(m_permanent.get());
}

void Window::SetWidget(QWidget* widget)
{
    m_widget = widget;
    ForgetWidgetKey();
    m_widgetKey = widget;
    WidgetWindows()[widget] = this;
    widget->installEventFilter(&WindowEvents());
    widget->setEnabled(IsEnabled());
}

void Window::MakeControlWidget(const DlgControl& control)
{
    if (control.hidden)
        m_deferredControl = std::make_unique<DlgControl>(control);
    else
        CreateWidget(control);
}

void Window::CreateWidget(const DlgControl&)
{}

void Window::MakeDeferredWidget() const
{
    // A window on its way out makes no widget; it keeps what it holds for the handlers of its end.
    if (!m_parent || m_destroying || m_parent->m_destroying)
        return;
    const std::unique_ptr<DlgControl> control = std::move(m_deferredControl);
    // Making the widget is what the window owed from its start, not a change a caller can see.
    auto* self = const_cast<Window*>(this);
    self->CreateWidget(*control);
    if (QWidget* widget = MadeWidget()) {
        StackInCreationOrder(widget);
        widget->setVisible(IsVisibleStyle());
    }
}

void Window::StackInCreationOrder(QWidget* widget) const
{
    if (!m_parent)
        return;
    const std::vector<Window*>& siblings = m_parent->m_children;
    const auto self = std::find(siblings.begin(), siblings.end(), this);
    auto sameArea = [widget](const Window* sibling) {
        QWidget* other = sibling->MadeWidget();
        return other && other->parentWidget() == widget->parentWidget() ? other : nullptr;
    };
    for (auto before = self; before != siblings.begin();) {
        if (QWidget* other = sameArea(*--before)) {
            widget->stackUnder(other);
            return;
        }
    }
    // First of the controls made: over the other controls, under the dialogs and sheets made inside since.
    for (auto after = self; after != siblings.end(); ++after) {
        const WindowClass cls = (*after)->Class();
        QWidget* other = cls == WindowClass::Dialog || cls == WindowClass::Sheet ? sameArea(*after) : nullptr;
        if (other) {
            widget->stackUnder(other);
            return;
        }
    }
    widget->raise();
}

void Window::InitControlWidget(QWidget* widget, const DlgControl& control)
{
    widget->setGeometry(DluRect(control.x, control.y, control.cx, control.cy));
    SetWidget(widget);
    // Labels and group frames let the mouse through to whatever lies under them.
    if (control.kind == ControlKind::Static || control.kind == ControlKind::Picture ||
        control.kind == ControlKind::GroupBox)
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setVisible(!control.hidden);
}

DWORD ControlStyle(const DlgControl& control)
{
    return control.style | WS_CHILD | (control.hidden ? 0 : WS_VISIBLE);
}

QRect DluRect(int x, int y, int cx, int cy)
{
    return QRect(DluToPixelsX(x), DluToPixelsY(y), DluToPixelsX(cx), DluToPixelsY(cy));
}

void Window::ForgetWidget()
{
    QWidget* widget = MadeWidget();
    if (!widget)
        return;
    widget->removeEventFilter(&WindowEvents());
    ForgetWidgetKey();
    // The widget may outlive the window until control is back in the loop; nothing it sends then
    // reaches the window.
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
    m_connections.clear();
}

LRESULT Window::Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* owner = m_owner;
    if (!owner)
        return ClassProc(message, wParam, lParam);
    DispatchScope scope;
    return owner->WindowProc(message, wParam, lParam);
}

void Window::NotifyParent(UINT code)
{
    if (!m_parent || m_destroying)
        return;
    auto handle = reinterpret_cast<LPARAM>(this);
    m_parent->Send(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(m_id), code), handle);
}

LRESULT Window::NotifyParent(NMHDR& header)
{
    if (!m_parent || m_destroying)
        return 0;
    header.hwndFrom = this;
    header.idFrom = static_cast<UINT_PTR>(static_cast<UINT>(m_id) & 0xFFFF);
    return m_parent->Send(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

LRESULT Window::ClassProc(UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_ERASEBKGND:
        if (auto* dc = reinterpret_cast<CDC*>(wParam)) {
            RECT box;
            dc->GetClipBox(&box);
            dc->FillSolidRect(&box, GetSysColor(COLOR_BTNFACE));
        }
        return 1;
    case WM_GETTEXTLENGTH:
        return Text().GetLength();
    default:
        return 0;
    }
}

CString Window::Text() const
{
    QWidget* widget = Widget();
    return widget ? FromQString(widget->windowTitle()) : CString();
}

void Window::SetText(const CString& text)
{
    if (QWidget* widget = Widget())
        widget->setWindowTitle(ToQString(text));
}

bool Window::IsVisibleTree() const
{
    for (const Window* w = this; w; w = w->m_parent) {
        if (!w->IsVisibleStyle())
            return false;
    }
    return true;
}

void Window::SetVisible(bool visible)
{
    m_style = visible ? (m_style | WS_VISIBLE) : (m_style & ~WS_VISIBLE);
    if (QWidget* widget = visible ? Widget() : MadeWidget())
        widget->setVisible(visible);
}

void Window::SetEnabled(bool enabled)
{
    m_style = enabled ? (m_style & ~WS_DISABLED) : (m_style | WS_DISABLED);
    if (QWidget* widget = MadeWidget())
        widget->setEnabled(enabled);
}

bool Window::PaintsItself() const
{
    return m_owner && FindMessageEntry(m_owner->GetMessageMap(), WM_PAINT, 0, 0) != nullptr;
}

QImage& Window::Surface()
{
    QWidget* widget = Widget();
    QSize size = widget ? widget->size() : QSize(1, 1);
    if (m_surface.size() != size)
        m_surface = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    return m_surface;
}

void Window::PaintSelf()
{
    Surface().fill(ToQColor(GetSysColor(COLOR_BTNFACE)));
    m_inPaint = true;
    Send(WM_PAINT);
    if (IsLive(this))
        m_inPaint = false;
}

void Window::Destroy(Window* window)
{
    if (!IsLive(window) || window->m_destroying)
        return;
    window->m_destroying = true;
    StopWindowTimers(window);
    window->Send(WM_DESTROY);
    std::vector<Window*> children = window->m_children;
    for (Window* child : children)
        Destroy(child);
    StopWindowTimers(window);
    window->DestroyTree();
}

void Window::DestroyTree()
{
    // A child still on its way out (its own WM_DESTROY handler destroyed this window) outlives it.
    for (Window* child : m_children)
        child->m_parent = nullptr;
    if (m_parent)
        Erase(m_parent->m_children, this);
    else
        Erase(TopLevelList(), this);
    bool parentDeletesWidget = m_parent && m_parent->m_destroying;
    ForgetWidget();
    QWidget* widget = MadeWidget();
    if (widget && !parentDeletesWidget) {
        widget->hide();
        if (DispatchDepth() == 0)
            delete widget;
        else
            widget->deleteLater();
    }
    CWnd* owner = m_owner;
    if (owner)
        owner->m_hWnd = nullptr;
    m_owner = nullptr;
    std::unique_ptr<CWnd> permanent = std::move(m_permanent);
    if (permanent)
        permanent->m_hWnd = nullptr;
    delete this;
    if (owner && owner != permanent.get())
        owner->PostNcDestroy();
}

} // namespace fw::detail
