// A picture on the form. With AutoSize the control takes the picture's size.
#pragma once

#include "platform/forms/TControl.h"
#include "platform/forms/TPicture.h"

namespace forms {

class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);
    static std::string StaticClassName() { return "TImage"; }
    std::string ClassName() const override { return StaticClassName(); }

    const TPicture& Picture() const { return m_picture; }
    void SetPicture(const TPicture& picture);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);

protected:
    void CreateWidget(detail::Widget* parent) override;
    void ApplyProperties() override;

private:
    void FitPicture();

    TPicture m_picture;
    bool m_autoSize = false;
};

} // namespace forms
