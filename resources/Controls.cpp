#include "resources/Controls.h"

#include <utility>

namespace resources {

fw::DlgControl Static(int id, const char16_t* text, int x, int y, int cx, int cy, DWORD style)
{
    return fw::MakeControl(fw::ControlKind::Static, id, text, x, y, cx, cy, style);
}

fw::DlgControl PushButton(int id, const char16_t* text, int x, int y, int cx, int cy, DWORD style)
{
    return fw::MakeControl(fw::ControlKind::PushButton, id, text, x, y, cx, cy, style);
}

fw::DlgControl ComboBox(int id, int x, int y, int cx, int cy, DWORD style)
{
    return fw::MakeControl(fw::ControlKind::ComboBox, id, u"", x, y, cx, cy, style);
}

fw::DlgControl Edit(int id, int x, int y, int cx, int cy, DWORD style)
{
    return fw::MakeControl(fw::ControlKind::Edit, id, u"", x, y, cx, cy, style);
}

fw::DlgControl ProgressBar(int id, int x, int y, int cx, int cy, DWORD style)
{
    return fw::MakeControl(fw::ControlKind::ProgressBar, id, u"", x, y, cx, cy, style);
}

fw::DlgControl ListView(int id, int x, int y, int cx, int cy, DWORD style)
{
    return fw::MakeControl(fw::ControlKind::ListView, id, u"", x, y, cx, cy, style);
}

fw::DlgControl CheckBox(int id, const char16_t* text, int x, int y, int cx, int cy)
{
    return fw::MakeControl(fw::ControlKind::CheckBox, id, text, x, y, cx, cy, BS_AUTOCHECKBOX | WS_TABSTOP);
}

fw::DlgControl RadioButton(int id, const char16_t* text, int x, int y, int cx, int cy, DWORD style)
{
    return fw::MakeControl(fw::ControlKind::RadioButton, id, text, x, y, cx, cy, style);
}

fw::DlgControl GroupBox(const char16_t* text, int x, int y, int cx, int cy)
{
    return fw::MakeControl(fw::ControlKind::GroupBox, IDC_STATIC, text, x, y, cx, cy, BS_GROUPBOX);
}

fw::DlgControl Picture(UINT bitmapId, int x, int y, int cx, int cy)
{
    fw::DlgControl control = fw::MakeControl(fw::ControlKind::Picture, IDC_STATIC, u"", x, y, cx, cy, SS_BITMAP);
    control.bitmapId = bitmapId;
    return control;
}

fw::DlgControl Hidden(fw::DlgControl control)
{
    control.hidden = true;
    return control;
}

fw::DlgControl WithItems(fw::DlgControl control, std::vector<CString> items)
{
    control.items = std::move(items);
    return control;
}

} // namespace resources
