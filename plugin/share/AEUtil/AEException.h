// The exception that carries a host error code and a message with its source location.
#pragma once

#include <cstddef>
#include <exception>
#include <string>

#include "PF_Types.h"

namespace AEUtil {

// Raised below the command handlers; the entry point returns `code` to the host and copies
// what() into the command's return message.
class AEException : public std::exception {
 public:
  // The message is "<file>(<line>): " followed by `format` filled with the arguments; each
  // of the two parts is bounded at kPartSize bytes, terminator included.
  AEException(PF_Err code, int line, const char* file, const char* format, ...)
      __attribute__((format(printf, 5, 6)));

  const char* what() const noexcept override { return message.c_str(); }

  static constexpr std::size_t kPartSize = 2048;

  PF_Err code;
  std::string message;
};

}  // namespace AEUtil
