/*
 * Supplies the root message map, with a null first field and a single default entry, and passes
 * wait cursor calls on to the current cursor sink, where RestoreWaitCursor does nothing.
 */
#include "platform/framework/CmdTarget.h"

#include "platform/framework/WaitCursor.h"

const fw::MessageMap* CCmdTarget::GetThisMessageMap()
{
    static const fw::MessageMapEntry entries[] = {fw::MessageMapEntry{}};
    static const fw::MessageMap map = {nullptr, &entries[0]};
    return &map;
}

const fw::MessageMap* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

void CCmdTarget::BeginWaitCursor()
{
    fw::GetCursorSink()->Begin();
}

void CCmdTarget::EndWaitCursor()
{
    fw::GetCursorSink()->End();
}

void CCmdTarget::RestoreWaitCursor()
{}
