// A single-line edit box.
#pragma once

#include "platform/forms/TControl.h"

namespace forms {

// Adds a read-only flag to TControl; the text itself stays in the base class and comes out through
// GetText.
class TEdit : public TControl {
public:
    explicit TEdit(TComponent* owner);
    static std::string StaticClassName() { return "TEdit"; }
    std::string ClassName() const override { return StaticClassName(); }

    // Returns a reference, so copy it before changing the text.
    const std::string& Text() const { return GetText(); }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);

protected:
    void CreateWidget(detail::Widget* parent) override;
    void ApplyProperties() override;

private:
    bool m_readOnly = false;
};

} // namespace forms
