#include "platform/forms/Automation.h"

#include "platform/forms/TForm.h"
#include "platform/forms/detail/Widget.h"

#include <QPixmap>

namespace forms {

namespace {

ObjectState StateOf(const TControl& control)
{
    return {control.Name(),  control.ClassName(), control.GetText(), control.Left(),   control.Top(),
            control.Width(), control.Height(),    control.Enabled(), control.Visible()};
}

} // namespace

std::vector<ObjectState> DescribeForm(const TForm& form)
{
    std::vector<ObjectState> states{StateOf(form)};
    for (int i = 0; i < form.ComponentCount(); ++i) {
        if (const auto* control = dynamic_cast<const TControl*>(form.Components(i)))
            states.push_back(StateOf(*control));
    }
    return states;
}

std::optional<std::string> ClickObject(TForm& form, std::string_view name)
{
    TControl* control = name == form.Name() ? &form : dynamic_cast<TControl*>(form.FindComponent(name));
    if (!control)
        return "no object named " + std::string(name);
    control->UserClick();
    return std::nullopt;
}

bool SaveFormImage(const TForm& form, const std::string& path)
{
    QWidget* window = detail::Access::WidgetOf(form);
    if (!window)
        return false;
    window->ensurePolished();
    return window->grab().save(QString::fromStdString(path), "PNG");
}

} // namespace forms
