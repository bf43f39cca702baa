/*
 * Sets up a memory bitmap the size of the target's clip box and copies it back on destruction,
 * provided that each step of the setup succeeded.
 */
#include "pages/COffscreenDC.h"

COffscreenDC::COffscreenDC(CDC* target) : m_pTarget(target)
{
    if (m_pTarget == nullptr || m_pTarget->GetClipBox(m_rect) == NULLREGION)
        return;
    if (!CreateCompatibleDC(m_pTarget))
        return;
    if (!m_bitmap.CreateCompatibleBitmap(m_pTarget, m_rect.Width(), m_rect.Height()))
        return;
    m_pOldBitmap = SelectObject(&m_bitmap);
    m_bReady = true;
}

COffscreenDC::~COffscreenDC()
{
    if (m_bReady) {
        m_pTarget->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, 0, 0, SRCCOPY);
        // GDI does not delete a bitmap that is still selected, so the old one goes back first.
        SelectObject(m_pOldBitmap);
        m_bitmap.DeleteObject();
    }
    DeleteDC();
}
