#include "platform/forms/TPicture.h"

#include <QImage>

namespace forms {

namespace {
// Pictures on a form are small; a larger size is a damaged or hostile file.
constexpr int kMaxSide = 4096;
constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;
} // namespace

bool TPicture::LoadFromBytes(std::span<const std::uint8_t> bytes)
{
    m_bytes.clear();
    m_width = m_height = 0;
    if (bytes.empty() || bytes.size() > kMaxBytes)
        return false;
    QImage image;
    if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size())) || image.isNull())
        return false;
    if (image.width() > kMaxSide || image.height() > kMaxSide)
        return false;
    m_bytes.assign(bytes.begin(), bytes.end());
    m_width = image.width();
    m_height = image.height();
    return true;
}

} // namespace forms
