// Message deliveries in progress, and the safe points between them where Qt's queued work is done.
// Private to the framework.
#pragma once

namespace fw::detail {

// Marks a delivery in progress for its lifetime (see DispatchDepth).
class DispatchScope {
public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};

// Counts message deliveries in progress; 0 means control is back at the top (a safe point).
int DispatchDepth();
// Deletes the widgets of destroyed windows when no delivery is in progress.
void FlushDestroyedWidgets();
// Delivers the events Qt posts to its widgets (repaints, layout, accessibility updates), all but deferred
// deletes. A loop that is not Qt's own must: left queued they pile up with every change of a widget, and
// Qt compares each new one with all of them.
void FlushQtEvents();

} // namespace fw::detail
