// Bitmap resource 203: the logo shown in the options dialog.
#pragma once

#include "PF_WindowSystem.h"

namespace dotscreen::resources {

inline constexpr int kLogoBitmapId = 203;
inline constexpr int kLogoWidth = 365;
inline constexpr int kLogoHeight = 65;

// 365 x 65 pixels at 24 bits: a halftone screen of orange dots on white whose dots grow from
// left to right. Drawn on first use; lives for the life of the module.
const PF_DialogBitmap& logoBitmap203();

}  // namespace dotscreen::resources
