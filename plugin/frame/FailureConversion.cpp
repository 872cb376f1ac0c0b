// Bounded messages for the host.
#include "frame/FailureConversion.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace dotscreen::frame {

PF_Err reportFailure(PF_OutData* out, PF_Err code, const char* text) noexcept {
  if (out && text) {
    const std::size_t capacity = sizeof out->return_msg;
    const std::size_t length = std::min(std::strlen(text), capacity - 1);
    std::memcpy(out->return_msg, text, length);
    out->return_msg[length] = '\0';
  }
  return code;
}

PF_Err reportErrorCode(PF_OutData* out, PF_Err code) noexcept {
  if (out) {
    std::snprintf(out->return_msg, sizeof out->return_msg, "error code = %d\n%s",
                  static_cast<int>(code), AEUtil::errorCodeText(code));
  }
  return code;
}

}  // namespace dotscreen::frame
