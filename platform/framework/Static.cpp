/*
 * Copies a bitmap's image into a picture control, refusing when the window is not a live picture
 * or the bitmap holds no data.
 */
#include "platform/framework/Static.h"

#include "platform/framework/Bitmap.h"
#include "platform/framework/detail/BitmapData.h"
#include "platform/framework/detail/StaticWindow.h"

BOOL CStatic::SetBitmap(const CBitmap& bitmap)
{
    auto* picture = fw::detail::Window::IsLive(m_hWnd) ? dynamic_cast<fw::detail::StaticWindow*>(m_hWnd) : nullptr;
    if (!picture || !picture->IsPicture() || !bitmap.m_data)
        return FALSE;
    picture->SetImage(bitmap.m_data->image);
    return TRUE;
}
