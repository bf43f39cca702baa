// A push button with a glyph beside its caption. The glyph bitmap holds NumGlyphs images side by side:
// the normal one, then the one shown while the button is disabled. A glyph without transparency takes
// the colour of its bottom-left pixel as transparent.
#pragma once

#include "platform/forms/TControl.h"
#include "platform/forms/TPicture.h"

namespace forms {

constexpr int kMaxGlyphs = 4;

class TBitBtn : public TControl {
public:
    explicit TBitBtn(TComponent* owner);
    static std::string StaticClassName() { return "TBitBtn"; }
    std::string ClassName() const override { return StaticClassName(); }

    const std::string& Caption() const { return GetText(); }
    void SetCaption(std::string caption) { SetText(std::move(caption)); }

    const TPicture& Glyph() const { return m_glyph; }
    void SetGlyph(const TPicture& glyph);
    int NumGlyphs() const { return m_numGlyphs; }
    // 1 to kMaxGlyphs; other counts are refused.
    bool SetNumGlyphs(int count);

    // A user's click goes through the button, as a mouse click does.
    void UserClick() override;

protected:
    void CreateWidget(detail::Widget* parent) override;
    void ApplyProperties() override;

private:
    TPicture m_glyph;
    int m_numGlyphs = 1;
};

} // namespace forms
