// Short forms for the controls of a dialog template, in the template's own terms: identifier, text,
// position and size in dialog units, styles beyond the kind's own.
#pragma once

#include "platform/framework/DialogTemplate.h"

#include <vector>

namespace resources {

fw::DlgControl Static(int id, const char16_t* text, int x, int y, int cx, int cy, DWORD style = SS_LEFT);
fw::DlgControl PushButton(int id, const char16_t* text, int x, int y, int cx, int cy, DWORD style = WS_TABSTOP);
fw::DlgControl ComboBox(int id, int x, int y, int cx, int cy, DWORD style);
fw::DlgControl Edit(int id, int x, int y, int cx, int cy, DWORD style = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP);
fw::DlgControl ProgressBar(int id, int x, int y, int cx, int cy, DWORD style = WS_BORDER);
fw::DlgControl ListView(int id, int x, int y, int cx, int cy, DWORD style);
fw::DlgControl CheckBox(int id, const char16_t* text, int x, int y, int cx, int cy);
fw::DlgControl RadioButton(int id, const char16_t* text, int x, int y, int cx, int cy, DWORD style);
fw::DlgControl GroupBox(const char16_t* text, int x, int y, int cx, int cy);
fw::DlgControl Picture(UINT bitmapId, int x, int y, int cx, int cy);

// The control created without WS_VISIBLE.
fw::DlgControl Hidden(fw::DlgControl control);
// A combo box with its initial list.
fw::DlgControl WithItems(fw::DlgControl control, std::vector<CString> items);

} // namespace resources
