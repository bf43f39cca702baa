// The window record behind a handle: its place in the window tree, the object attached to it, its Qt
// widget and its window class's default processing. Private to the framework.
#pragma once

#include "platform/framework/AfxTypes.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/Image.h"
#include "platform/win/CString.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class CWnd;

namespace fw::detail {

enum class WindowClass { Dialog, Sheet, Static, Picture, Edit, Button, ComboBox, ListView, ProgressBar };

class Window {
public:
    Window(WindowClass cls, Window* parent, int id, DWORD style, DWORD exStyle);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    static bool IsLive(const Window* window);
    static Window* FromWidget(const QWidget* widget);
    // Top-level windows, topmost last.
    static const std::vector<Window*>& TopLevels();
    // Runs the destroy protocol: WM_DESTROY to the window, then its children, timers killed, the
    // object detached, PostNcDestroy, the widget deleted once control is back in the loop.
    static void Destroy(Window* window);

    WindowClass Class() const { return m_class; }
    int Id() const { return m_id; }
    DWORD Style() const { return m_style; }
    void SetStyle(DWORD style) { m_style = style; }
    DWORD ExStyle() const { return m_exStyle; }
    Window* Parent() const { return m_parent; }
    const std::vector<Window*>& Children() const { return m_children; }
    Window* Child(int id) const;
    bool IsTopLevel() const { return m_parent == nullptr; }
    bool IsDestroying() const { return m_destroying; }
    void BringToTop();

    // The object that receives the window's messages: a subclassing object, else the permanent one.
    CWnd* Owner() const { return m_owner; }
    void Attach(CWnd* wnd);
    void Detach(CWnd* wnd);
    void SetPermanent(std::unique_ptr<CWnd> wnd);
    bool OwnedByObject() const { return m_ownedByObject; }
    void SetOwnedByObject(bool owned) { m_ownedByObject = owned; }

    // The window's widget; a window that makes its widget when first needed makes it now.
    QWidget* Widget() const
    {
        if (m_deferredControl)
            MakeDeferredWidget();
        return m_widget.data();
    }
    // The widget if it has been made, without making it.
    QWidget* MadeWidget() const { return m_widget.data(); }
    // Where the widgets of child windows go.
    virtual QWidget* ChildArea() const { return m_widget; }
    void SetWidget(QWidget* widget);
    // A template control's widget: placed at its position, shown unless the template hides it.
    void InitControlWidget(QWidget* widget, const DlgControl& control);

    // Connects a signal of the widget (or of a part of it) to a handler that reaches this window; the
    // connection goes with the widget's window, before the widget itself may go.
    template <typename Sender, typename Signal, typename Handler>
    void Connect(Sender* sender, Signal signal, Handler handler)
    {
        m_connections.push_back(QObject::connect(sender, signal, Widget(), std::move(handler)));
    }

    // Delivers a message to the owner's WindowProc.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // WM_COMMAND to the parent with this control's id and code.
    void NotifyParent(UINT code);
    // WM_NOTIFY to the parent.
    LRESULT NotifyParent(NMHDR& header);

    // The window class's processing of a message nobody else handled.
    virtual LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Text as the user sees it; setting it sends no notification.
    virtual CString Text() const;
    virtual void SetText(const CString& text);

    bool IsVisibleStyle() const { return (m_style & WS_VISIBLE) != 0; }
    bool IsVisibleTree() const;
    void SetVisible(bool visible);
    bool IsEnabled() const { return (m_style & WS_DISABLED) == 0; }
    void SetEnabled(bool enabled);

    // Self-painting windows (WM_PAINT in the map) paint into this surface; it is kept as the last paint.
    bool PaintsItself() const;
    QImage& Surface();
    void PaintSelf();
    const QImage& LastPaint() const { return m_lastPaint; }
    void KeepLastPaint() { m_lastPaint = m_surface.copy(); }
    bool InPaint() const { return m_inPaint; }

protected:
    void ForgetWidget();
    // Makes a control's widget from its template entry now or, for a hidden control, when something first
    // needs it: most hidden controls never show, and a widget costs more to make than all else a control
    // holds. A class whose widget may wait overrides CreateWidget and keeps what it is given meanwhile.
    void MakeControlWidget(const DlgControl& control);
    virtual void CreateWidget(const DlgControl& control);
    bool WidgetWaits() const { return m_deferredControl != nullptr; }

private:
    void MakeDeferredWidget() const;
    void StackInCreationOrder(QWidget* widget) const;
    void ForgetWidgetKey();
    void DestroyTree();

    WindowClass m_class;
    int m_id;
    DWORD m_style;
    DWORD m_exStyle;
    Window* m_parent;
    std::vector<Window*> m_children;
    CWnd* m_owner = nullptr;
    std::unique_ptr<CWnd> m_permanent;
    bool m_ownedByObject = false;
    bool m_destroying = false;
    bool m_inPaint = false;
    mutable std::unique_ptr<DlgControl> m_deferredControl; // the template entry of a widget still to make
    QPointer<QWidget> m_widget;
    std::vector<QMetaObject::Connection> m_connections;
    const QWidget* m_widgetKey = nullptr; // the widget the table of widgets names this window for
    QImage m_surface;
    QImage m_lastPaint;
};

// A control's window style from its template: WS_CHILD, and WS_VISIBLE unless hidden.
DWORD ControlStyle(const DlgControl& control);
// Dialog units to a pixel rectangle at the current scale.
QRect DluRect(int x, int y, int cx, int cy);

} // namespace fw::detail
