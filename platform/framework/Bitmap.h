// CBitmap: a 24-bit colour bitmap.
#pragma once

#include "platform/framework/GdiObject.h"
#include "platform/framework/Rect.h"

#include <memory>

class CDC;

namespace fw {
struct Image;
namespace detail {
struct BitmapData;
}
} // namespace fw

class CBitmap : public CGdiObject {
public:
    CBitmap();
    ~CBitmap() override;

    // A bitmap of width x height pixels, black, compatible with dc.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // A bitmap resource (Resources.h).
    BOOL LoadBitmap(UINT id);
    BOOL DeleteObject() override;
    BOOL IsCreated() const override;
    CSize GetSize() const;
    // A copy of the pixels (a null image when not created).
    fw::Image GetImage() const;

private:
    friend class CDC;
    friend class CStatic;
    std::unique_ptr<fw::detail::BitmapData> m_data;
};
