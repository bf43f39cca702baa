/*
 * Attaches the window's surface before requesting the erase, because that handler draws through
 * this context.
 */
#include "platform/framework/PaintDC.h"

#include "platform/framework/Wnd.h"

CPaintDC::CPaintDC(CWnd* wnd) : m_wnd(wnd)
{
    AttachWindowSurface(wnd);
    if (m_wnd)
        m_wnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<CDC*>(this)), 0);
}

CPaintDC::~CPaintDC()
{
    DetachWindowSurface();
}
