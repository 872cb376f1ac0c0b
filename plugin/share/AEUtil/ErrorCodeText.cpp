// The error-name table.
#include "share/AEUtil/ErrorCodeText.h"

namespace AEUtil {

const char* errorCodeText(PF_Err code) noexcept {
  // The effect spells three codes below its first named one as nothing at all.
  if (code >= 1 && code <= 3) return "";
  return PF_ErrorName(code);
}

}  // namespace AEUtil
