// AEException: formatting of the location prefix and the message.
#include "share/AEUtil/AEException.h"

#include <cstdarg>
#include <cstdio>

namespace AEUtil {

AEException::AEException(PF_Err errorCode, int line, const char* file, const char* format, ...)
    : code(errorCode) {
  char location[kPartSize];
  std::snprintf(location, sizeof location, "%s(%d): ", file ? file : "", line);
  char text[kPartSize];
  text[0] = '\0';
  if (format) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
  }
  message = location;
  message += text;
}

}  // namespace AEUtil
