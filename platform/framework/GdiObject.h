// CGdiObject: the base of brushes and bitmaps.
#pragma once

#include "platform/framework/AfxTypes.h"

class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // Releases the object; FALSE when there is none.
    virtual BOOL DeleteObject() = 0;
    virtual BOOL IsCreated() const = 0;
};
