// The three pixel types of host worlds, channels in the order alpha, red, green, blue: the
// C++ side of the interface, shared by the effect and its hosts.
#pragma once

#include "PF_Types.h"

namespace AEUtil {

using Pixel8 = PF_Pixel;        // 0..255
using Pixel16 = PF_Pixel16;     // 0..32768; 32768 is full intensity
using Pixel32 = PF_PixelFloat;  // 0.0..1.0 nominal

inline constexpr PF_PixelFormat kFormatArgb = PF_PixelFormat_ARGB32;
inline constexpr PF_PixelFormat kFormatAe16 = PF_PixelFormat_ARGB64;
inline constexpr PF_PixelFormat kFormatAe32 = PF_PixelFormat_ARGB128;
inline constexpr PF_PixelFormat kFormatBadf = PF_PixelFormat_INVALID;

}  // namespace AEUtil
