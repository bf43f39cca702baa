// The pixels of a CBitmap, and the memory context it is selected into. Private to the framework.
#pragma once

#include <QImage>

namespace fw::detail {

struct DcState;

struct BitmapData {
    QImage image;
    DcState* selectedInto = nullptr;
};

} // namespace fw::detail
