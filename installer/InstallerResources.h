// The installer's built-in resources: its form description, picture and glyphs.
#pragma once

#include "platform/forms/Resources.h"

forms::ResourceTable InstallerResources();
