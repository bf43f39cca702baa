/*
 * Stores a picture as one row-by-row vector with bounds-checked access to single pixels, and
 * supplies a fixed palette for the system colours.
 */
#include "platform/framework/Image.h"

namespace fw {

// A negative size becomes 0. The pixel count uses the clamped members, so width and height must
// stay declared before pixels.
Image::Image(int w, int h, COLORREF fill)
    : width(w > 0 ? w : 0),
      height(h > 0 ? h : 0),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill)
{}

COLORREF Image::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return CLR_INVALID;
    // In an image 4 wide, x 1 and y 2 give index 2 * 4 + 1 = 9.
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

void Image::SetPixel(int x, int y, COLORREF colour)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = colour;
}

} // namespace fw

COLORREF GetSysColor(int index)
{
    switch (index) {
    case COLOR_WINDOW:
    case COLOR_BTNHIGHLIGHT:
        return RGB(255, 255, 255);
    case COLOR_BTNSHADOW:
    case COLOR_GRAYTEXT:
        return RGB(128, 128, 128);
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
        return RGB(0, 0, 0);
    case COLOR_BTNFACE:
    default:
        return RGB(192, 192, 192);
    }
}
