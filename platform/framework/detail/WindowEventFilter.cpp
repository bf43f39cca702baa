#include "platform/framework/detail/WindowEventFilter.h"

#include "platform/framework/detail/Dispatch.h"
#include "platform/framework/detail/Window.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace fw::detail {

namespace {

// Routes the widget events that belong to the window's messages: paint of a self-painting window, and
// the user closing a top-level window.
class WindowEventFilter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint && event->type() != QEvent::Close)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        Window* window = widget ? Window::FromWidget(widget) : nullptr;
        if (!window || window->IsDestroying())
            return false;
        if (event->type() == QEvent::Paint && window->PaintsItself())
            return PaintWindow(window, widget);
        if (event->type() == QEvent::Close && window->IsTopLevel()) {
            event->ignore();
            DispatchScope scope;
            window->Send(WM_CLOSE);
            return true;
        }
        return false;
    }

private:
    static bool PaintWindow(Window* window, QWidget* widget)
    {
        DispatchScope scope;
        window->PaintSelf();
        if (Window::IsLive(window)) {
            QPainter painter(widget);
            painter.drawImage(0, 0, window->LastPaint());
        }
        return true;
    }
};

} // namespace

QObject& WindowEvents()
{
    static auto* filter = new WindowEventFilter;
    return *filter;
}

} // namespace fw::detail
