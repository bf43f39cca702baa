// A label: a line of text drawn on its parent's face.
#pragma once

#include "platform/forms/TControl.h"

namespace forms {

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
    static std::string StaticClassName() { return "TLabel"; }
    std::string ClassName() const override { return StaticClassName(); }

    const std::string& Caption() const { return GetText(); }
    void SetCaption(std::string caption) { SetText(std::move(caption)); }

protected:
    void CreateWidget(detail::Widget* parent) override;
    void ApplyProperties() override;
};

} // namespace forms
