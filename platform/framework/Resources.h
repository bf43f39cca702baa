// The string table and the bitmap resources of the program, registered by the resources at start-up.
#pragma once

#include "platform/framework/AfxTypes.h"
#include "platform/win/CString.h"

#include <cstdint>
#include <span>

namespace fw {

struct Image;

void RegisterString(UINT id, const CString& text);
// image pixels are 0x00BBGGRR, row by row from the top.
void RegisterBitmap(UINT id, const Image& image);
// Encoded image bytes (BMP or PNG) compiled into the program; returns FALSE when they do not decode.
BOOL RegisterBitmapData(UINT id, std::span<const std::uint8_t> encoded);
void ClearResources();

// The registered bitmap, or null.
const Image* FindBitmap(UINT id);

} // namespace fw

// Loads string id of the string table into text; FALSE (text emptied) when there is none.
BOOL AfxLoadString(UINT id, CString& text);
