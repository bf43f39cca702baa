/*
 * Creates the brush once; a new colour needs DeleteObject first, and m_colour outlives deletion.
 */
#include "platform/framework/Brush.h"

BOOL CBrush::CreateSolidBrush(COLORREF colour)
{
    if (m_created)
        return FALSE;
    m_colour = colour;
    m_created = true;
    return TRUE;
}

BOOL CBrush::DeleteObject()
{
    if (!m_created)
        return FALSE;
    m_created = false;
    return TRUE;
}
