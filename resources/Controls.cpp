#include "resources/Controls.h"

namespace resources {
namespace {

fw::DlgControl Make(fw::ControlKind kind, int id, const char16_t* text, int x, int y, int cx, int cy, DWORD style)
{
    fw::DlgControl c;
    c.kind = kind;
    c.id = id;
    c.text = text;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    c.style = style;
    return c;
}

} // namespace

fw::DlgControl Static(int id, const char16_t* text, int x, int y, int cx, int cy, DWORD style)
{
    return Make(fw::ControlKind::Static, id, text, x, y, cx, cy, style);
}

fw::DlgControl PushButton(int id, const char16_t* text, int x, int y, int cx, int cy, DWORD style)
{
    return Make(fw::ControlKind::PushButton, id, text, x, y, cx, cy, style);
}

fw::DlgControl ComboBox(int id, int x, int y, int cx, int cy, DWORD style)
{
    return Make(fw::ControlKind::ComboBox, id, u"", x, y, cx, cy, style);
}

fw::DlgControl Edit(int id, int x, int y, int cx, int cy, DWORD style)
{
    return Make(fw::ControlKind::Edit, id, u"", x, y, cx, cy, style);
}

fw::DlgControl ProgressBar(int id, int x, int y, int cx, int cy, DWORD style)
{
    return Make(fw::ControlKind::ProgressBar, id, u"", x, y, cx, cy, style);
}

} // namespace resources
