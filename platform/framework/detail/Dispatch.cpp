#include "platform/framework/detail/Dispatch.h"

#include <QCoreApplication>
#include <QEvent>

namespace fw::detail {

namespace {

int g_dispatchDepth = 0;

} // namespace

DispatchScope::DispatchScope()
{
    ++g_dispatchDepth;
}
DispatchScope::~DispatchScope()
{
    --g_dispatchDepth;
}

int DispatchDepth()
{
    return g_dispatchDepth;
}

void FlushDestroyedWidgets()
{
    if (g_dispatchDepth == 0 && QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void FlushQtEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents();
}

} // namespace fw::detail
