// A child program run without a shell: arguments as a list, one end of a pipe to it, and its
// error output kept aside for the message when it fails.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace frontend {

class Subprocess {
 public:
  enum class Pipe { None, ToChild, FromChild };

  // Starts args[0], found on PATH. Throws UserError (exit 1) when it cannot be started, saying
  // so for a program that is not installed.
  Subprocess(const std::vector<std::string>& args, Pipe pipe);
  // Closes the pipe, and stops and reaps a child still running.
  ~Subprocess();
  Subprocess(const Subprocess&) = delete;
  Subprocess& operator=(const Subprocess&) = delete;

  // Whole-buffer transfers over the pipe; false when the child has gone (write) or at the
  // end of its output (read, with `got` telling how much came).
  bool writeAll(const void* data, std::size_t size);
  bool readAll(void* data, std::size_t size, std::size_t& got);

  void closePipe();
  void sendSignal(int signal);
  // Waits for the child; its exit status, or 128 + signal.
  int wait();
  // What the child wrote to its standard error, trimmed.
  std::string errorOutput() const;
  pid_t processId() const { return pid; }

  // True when `program` is found on PATH.
  static bool available(const std::string& program);

 private:
  pid_t pid = -1;
  int pipeFd = -1;
  int errorFd = -1;
  int status = -1;
};

}  // namespace frontend
