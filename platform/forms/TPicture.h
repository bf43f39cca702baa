// A picture held as its image file's bytes (PNG, JPEG or any format the desktop reads).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace forms {

class TPicture {
public:
    // Reads an image; on failure the picture is left empty and false returned.
    bool LoadFromBytes(std::span<const std::uint8_t> bytes);
    bool Empty() const { return m_bytes.empty(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::span<const std::uint8_t> Bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
    int m_width = 0;
    int m_height = 0;
};

} // namespace forms
