// CCmdTarget: the root of every class that has a message map.
#pragma once

#include "platform/framework/MessageMap.h"

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // The wait cursor (see WaitCursor.h); calls nest.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    static const ::fw::MessageMap* GetThisMessageMap();
    virtual const ::fw::MessageMap* GetMessageMap() const;
};
