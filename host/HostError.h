// Errors of the host library: what went wrong and where, and an effect command's failure.
#pragma once

#include <stdexcept>
#include <string>

#include "PF_Types.h"

namespace pfhost {

// Thrown by every host operation that cannot do what it was asked; the text says what was
// wrong, where (a file, a parameter, a command) and, where it helps, what is accepted.
class HostError : public std::runtime_error {
 public:
  explicit HostError(const std::string& message) : std::runtime_error(message) {}
};

// An effect command that returned a non-zero error. `message()` is the effect's return_msg
// converted to UTF-8 from the effect's code page (empty when the effect wrote none).
class CommandError : public HostError {
 public:
  CommandError(const std::string& command, PF_Err code, const std::string& message);

  PF_Err code() const noexcept { return errorCode; }
  const std::string& command() const noexcept { return commandName; }
  const std::string& message() const noexcept { return effectMessage; }

 private:
  std::string commandName;
  PF_Err errorCode;
  std::string effectMessage;
};

// How a front end reports a failed command after what it was doing: "<doing> (PF_Err_NAME,
// code N): <the effect's message>", the message left out when the effect wrote none.
std::string describeCommandError(const std::string& doing, const CommandError& error);

// The host's name of a command code, for messages ("PF_Cmd_RENDER"), or "command <n>".
std::string commandName(A_long command);

// The host's name of an error code ("PF_Err_BAD_CALLBACK_PARAM"), or "unknown".
const char* errorName(PF_Err code);

}  // namespace pfhost
