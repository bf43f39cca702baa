// The forms layer's small types: colours, fonts, events and close actions.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace forms {

class TObject;

// 0x00BBGGRR, or a system colour: the high byte 0x80 and the system colour's index.
using TColor = std::uint32_t;

constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}

constexpr TColor clSystemColor = 0x80000000;
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clNavy = RGB(0, 0, 128);
constexpr TColor clMaroon = RGB(128, 0, 0);

// The colour a system colour stands for on this desktop; a plain colour is returned as it is.
TColor ColorToRGB(TColor color);

struct TFont {
    std::string Name = "MS Sans Serif";
    // Negative: the character height in pixels; positive: the cell height, leading included.
    int Height = -11;
    TColor Color = clWindowText;
    bool Bold = false;
    bool Italic = false;

    friend bool operator==(const TFont&, const TFont&) = default;
};

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

using TNotifyEvent = std::function<void(TObject* sender)>;
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;

} // namespace forms
