// Bitmap 136, the About page's picture: 176 x 62 pixels of our own drawing — an SD card sending radio
// waves, beside the words "SD WLAN" and "802.11b" in a small pixel font. Drawn here rather than shipped
// as a file so that it stays exact at every scale the framework shows it.
#include "platform/framework/Image.h"
#include "platform/framework/Resources.h"
#include "resources/Bitmap136Ids.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace resources {
namespace {

constexpr int kWidth = 176;
constexpr int kHeight = 62;

constexpr COLORREF kCardColour = RGB(20, 50, 120);
constexpr COLORREF kContactColour = RGB(222, 184, 64);
constexpr COLORREF kWaveColour = RGB(0, 0, 255);
constexpr COLORREF kTextColour = RGB(20, 50, 120);

// A 5 x 7 pixel glyph, one row a byte, bit 4 the leftmost pixel.
struct Glyph {
    char16_t code;
    std::array<std::uint8_t, 7> rows;
};

constexpr Glyph kGlyphs[] = {
    {u'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {u'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {u'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {u'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {u'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {u'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {u'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {u'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {u'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {u'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {u'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {u'b', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E}},
};

int Mix(int from, int to, int step, int steps)
{
    return from + (to - from) * step / steps;
}

void PaintBackground(fw::Image& image)
{
    for (int y = 0; y < kHeight; ++y) {
        const COLORREF colour = RGB(Mix(240, 175, y, kHeight - 1), Mix(250, 238, y, kHeight - 1), 250);
        for (int x = 0; x < kWidth; ++x)
            image.SetPixel(x, y, colour);
    }
}

void FillBox(fw::Image& image, int left, int top, int right, int bottom, COLORREF colour)
{
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            image.SetPixel(x, y, colour);
}

void PaintText(fw::Image& image, std::u16string_view text, int left, int top, int scale, COLORREF colour);

// An SD card seen from the front: the top-right corner cut off, gold contacts along the top edge.
void PaintCard(fw::Image& image)
{
    constexpr int left = 10, top = 9, right = 42, bottom = 53, cut = 9;
    for (int y = top; y < bottom; ++y) {
        const int edge = y - top < cut ? right - (cut - (y - top)) : right;
        FillBox(image, left, y, edge, y + 1, kCardColour);
    }
    for (int i = 0; i < 4; ++i)
        FillBox(image, left + 3 + i * 6, top + 3, left + 7 + i * 6, top + 11, kContactColour);
    PaintText(image, u"SD", left + 5, top + 20, 2, RGB(255, 255, 255));
}

// Three arcs to the right of the card, fading with distance.
void PaintWaves(fw::Image& image)
{
    constexpr double cx = 44.0, cy = 31.0;
    constexpr double radii[] = {9.0, 16.0, 23.0};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = static_cast<int>(cx); x < kWidth; ++x) {
            const double dx = x - cx, dy = y - cy;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (std::abs(dy) > dx * 0.9)
                continue;
            for (double radius : radii)
                if (std::abs(r - radius) < 1.3)
                    image.SetPixel(x, y, kWaveColour);
        }
    }
}

const Glyph* FindGlyph(char16_t code)
{
    for (const Glyph& glyph : kGlyphs)
        if (glyph.code == code)
            return &glyph;
    return nullptr;
}

void PaintText(fw::Image& image, std::u16string_view text, int left, int top, int scale, COLORREF colour)
{
    int x0 = left;
    for (char16_t code : text) {
        if (const Glyph* glyph = FindGlyph(code)) {
            for (int row = 0; row < 7; ++row)
                for (int column = 0; column < 5; ++column)
                    if (glyph->rows[static_cast<std::size_t>(row)] & (0x10 >> column))
                        FillBox(image, x0 + column * scale, top + row * scale, x0 + (column + 1) * scale,
                                top + (row + 1) * scale, colour);
        }
        x0 += 6 * scale;
    }
}

} // namespace

void RegisterBitmap136()
{
    fw::Image image(kWidth, kHeight);
    PaintBackground(image);
    PaintCard(image);
    PaintWaves(image);
    PaintText(image, u"SD WLAN", 80, 10, 2, kTextColour);
    PaintText(image, u"802.11b", 80, 36, 2, kTextColour);
    fw::RegisterBitmap(IDB_ABOUT_PICTURE, image);
}

} // namespace resources
