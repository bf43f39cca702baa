// What a script or a test does to a form as its user would, and what it reads back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class TForm;

struct ObjectState {
    std::string name;
    std::string className;
    std::string text; // caption, or an edit's text
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool enabled = true;
    bool visible = true;
};

// The form itself, then its objects in the order they were created.
std::vector<ObjectState> DescribeForm(const TForm& form);

// Clicks the object named name as a user would: a hidden or disabled object, or one on a closed form,
// takes no click. Empty on success; the fault when there is no such control.
std::optional<std::string> ClickObject(TForm& form, std::string_view name);

// Writes a PNG of the form's client area; false when the file cannot be written.
bool SaveFormImage(const TForm& form, const std::string& path);

} // namespace forms
