// The one error type of the front ends: a message for the user and the exit status it means.
#pragma once

#include <stdexcept>
#include <string>

namespace frontend {

// Exit statuses: 2 when the command line itself is wrong, 1 when a read, render or write fails.
inline constexpr int kExitUsage = 2;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitInterrupted = 130;

class UserError : public std::runtime_error {
 public:
  UserError(int code, const std::string& message) : std::runtime_error(message), exitCode(code) {}

  int exitCode;
};

// A video input that ends before the frames its container announced: the frames before the end
// were delivered and can be kept.
class InputEndedEarly : public UserError {
 public:
  InputEndedEarly(const std::string& message, int delivered)
      : UserError(kExitFailure, message), framesDelivered(delivered) {}

  int framesDelivered;
};

// "what was wrong (what is accepted)" for a bad command line.
inline UserError usageError(const std::string& message) { return {kExitUsage, message}; }
inline UserError failure(const std::string& message) { return {kExitFailure, message}; }

}  // namespace frontend
