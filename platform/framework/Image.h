// Pixels of a bitmap or of a window's last paint, as colour references (0x00BBGGRR), row by row.
#pragma once

#include "platform/framework/AfxTypes.h"

#include <vector>

namespace fw {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;

    Image() = default;
    Image(int w, int h, COLORREF fill = 0);
    bool IsNull() const { return width <= 0 || height <= 0; }
    // Colour at x, y; CLR_INVALID outside the image.
    COLORREF Pixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF colour);
};

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

} // namespace fw

using fw::CLR_INVALID;
