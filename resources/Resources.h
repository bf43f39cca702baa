// The resources of wlanutil: dialog templates, the string table and bitmaps. The program and the tests
// register them all once before the first dialog is created.
#pragma once

namespace resources {

// Registers every resource with the dialog framework (again: replaces what is there).
void RegisterAll();

} // namespace resources
