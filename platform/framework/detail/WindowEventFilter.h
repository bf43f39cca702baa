// The filter every window's widget carries: it routes the widget events that belong to the window's
// messages. Private to the framework.
#pragma once

#include <QObject>

namespace fw::detail {

QObject& WindowEvents();

} // namespace fw::detail
