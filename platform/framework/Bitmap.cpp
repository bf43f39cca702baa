/*
 * Holds an image that exists only after a successful create or load, with m_data null otherwise. A
 * bitmap and the context it is selected into point at each other: CDC::SelectObject sets
 * selectedInto, which the destructor uses to break the link and DeleteObject uses to refuse. A
 * second create or load fails until DeleteObject has run.
 */
#include "platform/framework/Bitmap.h"

#include "platform/framework/Image.h"
#include "platform/framework/Resources.h"
#include "platform/framework/detail/BitmapData.h"
#include "platform/framework/detail/DcState.h"
#include "platform/framework/detail/QtConversions.h"
#include "platform/framework/detail/Window.h"

CBitmap::CBitmap() = default;

CBitmap::~CBitmap()
{
    // A bitmap that goes away while selected leaves its context with nothing to draw on.
    if (m_data && m_data->selectedInto) {
        // The context's target points into the image that m_data owns, so the context must let go
        // before the members are destroyed.
        m_data->selectedInto->Retarget(nullptr);
        m_data->selectedInto->bitmap = nullptr;
    }
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height)
{
    if (m_data || width <= 0 || height <= 0)
        return FALSE;
    auto data = std::make_unique<fw::detail::BitmapData>();
    data->image = QImage(width, height, QImage::Format_RGB32);
    if (data->image.isNull())
        return FALSE;
    data->image.fill(Qt::black);
    m_data = std::move(data);
    return TRUE;
}

BOOL CBitmap::LoadBitmap(UINT id)
{
    const fw::Image* image = fw::FindBitmap(id);
    if (m_data || !image || image->IsNull())
        return FALSE;
    m_data = std::make_unique<fw::detail::BitmapData>();
    m_data->image = fw::detail::ToQImage(*image);
    return TRUE;
}

BOOL CBitmap::DeleteObject()
{
    // The platform refuses to delete a bitmap that is still selected into a context.
    if (!m_data || m_data->selectedInto)
        return FALSE;
    // Only after this can the same object be created or loaded again.
    m_data.reset();
    return TRUE;
}

BOOL CBitmap::IsCreated() const
{
    return m_data ? TRUE : FALSE;
}

CSize CBitmap::GetSize() const
{
    return m_data ? CSize(m_data->image.width(), m_data->image.height()) : CSize();
}

fw::Image CBitmap::GetImage() const
{
    return m_data ? fw::detail::ToImage(m_data->image) : fw::Image();
}
