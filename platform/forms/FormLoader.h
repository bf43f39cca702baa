// Builds a form's components from its description.
#pragma once

#include "platform/forms/Publisher.h"
#include "platform/forms/Resources.h"

#include <string>
#include <string_view>

namespace forms {

class TForm;

// Parses description, checks that its root object is of form's class, creates each object on the form,
// sets its properties, binds its handlers from publisher and fills the published fields. Pictures and
// glyphs are named resources. Throws Exception with the line of the first fault, naming the description by
// source (the resource it was read from) or, without one, by the form's class.
void LoadForm(TForm& form, std::string_view description, ResourceTable resources, const Publisher& publisher,
              const std::string& source = {});

} // namespace forms
