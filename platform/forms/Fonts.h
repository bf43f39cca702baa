// The form's fonts on this host. The desktop's faces ("Arial", "MS Sans Serif") are not here; each is
// drawn with a host face of the same widths, so that captions fit their controls as the form
// description places them.
#pragma once

#include "platform/forms/Types.h"

#include <string>

namespace forms {

// The face that draws font here, as the font system resolved it.
std::string HostFace(const TFont& font);

// The width in pixels that text takes in font.
int TextWidth(const TFont& font, const std::string& text);

} // namespace forms
