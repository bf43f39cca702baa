/*
 * Keeps strings and decoded bitmaps in two process-wide tables keyed by identifier. Registering an
 * identifier again replaces its content.
 */
#include "platform/framework/Resources.h"

#include "platform/framework/Image.h"
#include "platform/framework/detail/QtConversions.h"
#include "platform/framework/detail/Window.h"

#include <QImage>

#include <limits>
#include <map>

namespace fw {

namespace {

// A local static is built on first use, so registration also works from another file's static
// initializers.
std::map<UINT, CString>& Strings()
{
    static std::map<UINT, CString> strings;
    return strings;
}

std::map<UINT, Image>& Bitmaps()
{
    static std::map<UINT, Image> bitmaps;
    return bitmaps;
}

} // namespace

void RegisterString(UINT id, const CString& text)
{
    Strings()[id] = text;
}

void RegisterBitmap(UINT id, const Image& image)
{
    Bitmaps()[id] = image;
}

BOOL RegisterBitmapData(UINT id, std::span<const std::uint8_t> encoded)
{
    // The decoder call takes an int length, so larger sizes are refused before the cast.
    if (encoded.empty() || encoded.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return FALSE;
    QImage image;
    if (!image.loadFromData(encoded.data(), static_cast<int>(encoded.size())))
        return FALSE;
    RegisterBitmap(id, detail::ToImage(image));
    return TRUE;
}

void ClearResources()
{
    Strings().clear();
    Bitmaps().clear();
}

const Image* FindBitmap(UINT id)
{
    auto it = Bitmaps().find(id);
    // Points into the map: adding other bitmaps leaves it valid, ClearResources does not.
    return it == Bitmaps().end() ? nullptr : &it->second;
}

} // namespace fw

BOOL AfxLoadString(UINT id, CString& text)
{
    auto it = fw::Strings().find(id);
    if (it == fw::Strings().end()) {
        text.Empty();
        return FALSE;
    }
    text = it->second;
    return TRUE;
}
