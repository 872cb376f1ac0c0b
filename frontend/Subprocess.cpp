// posix_spawn with a pipe and a captured standard error.
#include "Subprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "UserError.h"

extern char** environ;

namespace frontend {

namespace {

// The child's standard error goes to an unlinked temporary file, read only on failure, so a
// chatty child can never block on a full pipe.
int makeErrorFile() {
  char name[] = "/tmp/dotscreen-stderr-XXXXXX";
  const int fd = ::mkostemp(name, O_CLOEXEC);
  if (fd >= 0) ::unlink(name);
  return fd;
}

}  // namespace

bool Subprocess::available(const std::string& program) {
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0;;) {
    const std::size_t colon = dirs.find(':', start);
    const std::string dir = dirs.substr(start, colon - start);
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string::npos) return false;
    start = colon + 1;
  }
}

Subprocess::Subprocess(const std::vector<std::string>& args, Pipe pipe) {
  // A child that exits early must turn our writes into errors, not kill us.
  ::signal(SIGPIPE, SIG_IGN);
  if (!available(args.at(0))) {
    throw failure("cannot run '" + args[0] + "': not found on PATH (install " + args[0] +
                  " to read and write video)");
  }
  int fds[2] = {-1, -1};
  if (pipe != Pipe::None && ::pipe2(fds, O_CLOEXEC) != 0) {
    throw failure(std::string("cannot start '") + args[0] + "': " + std::strerror(errno));
  }
  errorFd = makeErrorFile();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (pipe == Pipe::ToChild) {
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  if (pipe == Pipe::FromChild) posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  if (errorFd >= 0) posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);

  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // A process group of its own: an interrupt at the terminal reaches this program only, which
  // then closes the child's pipe and removes the unfinished output itself.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  const int rc = ::posix_spawnp(&pid, args[0].c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);

  if (pipe == Pipe::ToChild) {
    ::close(fds[0]);
    pipeFd = fds[1];
  } else if (pipe == Pipe::FromChild) {
    ::close(fds[1]);
    pipeFd = fds[0];
  }
  if (rc != 0) {
    pid = -1;
    closePipe();
    if (errorFd >= 0) ::close(errorFd);
    throw failure("cannot start '" + args[0] + "': " + std::strerror(rc));
  }
}

Subprocess::~Subprocess() {
  closePipe();
  if (pid > 0 && status < 0) {
    if (::waitpid(pid, &status, WNOHANG) == 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, &status, 0);
    }
  }
  if (errorFd >= 0) ::close(errorFd);
}

bool Subprocess::writeAll(const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(pipeFd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool Subprocess::readAll(void* data, std::size_t size, std::size_t& got) {
  auto* p = static_cast<char*>(data);
  got = 0;
  while (got < size) {
    const ssize_t n = ::read(pipeFd, p + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

void Subprocess::sendSignal(int signal) {
  if (pid > 0 && status < 0) ::kill(pid, signal);
}

void Subprocess::closePipe() {
  if (pipeFd >= 0) ::close(pipeFd);
  pipeFd = -1;
}

int Subprocess::wait() {
  closePipe();
  if (pid > 0 && status < 0) {
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (status < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Subprocess::errorOutput() const {
  if (errorFd < 0) return {};
  std::string text;
  char buffer[4096];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(errorFd, buffer, sizeof buffer, at);
    if (n <= 0 || text.size() > 16384) break;
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

}  // namespace frontend
