// The names of host error codes, for messages that spell a code.
#pragma once

#include "PF_Types.h"

namespace AEUtil {

// The host's name of `code`: "PF_Err_NONE" for 0, the empty text for 1 to 3, "unknown" for
// a code the effect never meets. The text is static.
const char* errorCodeText(PF_Err code) noexcept;

}  // namespace AEUtil
