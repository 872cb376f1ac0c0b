// Making, asking and disposing host worlds through "PF World Suite", version 2 or 1.
#pragma once

#include "PF_EffectAPI.h"
#include "share/AEUtil/EffectWorldPtr.h"

namespace AEUtil {

// Each operation acquires the world suite for its own duration: version 2 when the host
// offers it, else version 1, which knows only 8 and 16-bit worlds.
class WorldSuite {
 public:
  // A new world with every pixel cleared to zero. A host failure throws AEException with
  // the host's code; a format version 1 cannot make ("ae32") throws AEException with
  // PF_Err_UNRECOGNIZED_PARAM_TYPE; no world suite at all throws the bare PF_Err 516. The
  // handle is empty only when its block could not be allocated.
  static EffectWorldPtr newWorld(const PF_InData* in, A_long width, A_long height,
                                 PF_PixelFormat format);

  // Writes the world's format tag. Without version 2 the deep flag decides: "ae16" or
  // "argb".
  static PF_Err getPixelFormat(const PF_InData* in, const PF_EffectWorld* world,
                               PF_PixelFormat* format);

  // For EffectWorldPtr; the host's result is ignored.
  static void disposeWorld(const SPBasicSuite* basic, PF_ProgPtr effectRef,
                           PF_EffectWorld* world) noexcept;
};

}  // namespace AEUtil
