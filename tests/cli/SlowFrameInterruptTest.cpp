// The costliest legal frames (the largest dots packed on one centre) show their progress on a
// terminal and give way to SIGINT at once: the command ends as interrupted and leaves the
// output as it was.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "CliRunner.h"
#include "UserError.h"

namespace {

class SlowFrameInterrupt : public ScratchFolder {};

using Clock = std::chrono::steady_clock;

// How long the command may take to end after SIGINT before it counts as going on. Generous: a
// sanitizer build on two busy cores finishes the dot in hand for seconds, and the exit status
// and the untouched output already tell an honoured interrupt from a finished render; how
// promptly it ends is measured, not asserted.
constexpr double kEndsWithinSeconds = 60.0;

const std::vector<std::string> kLargestDotsOnOneCentre = {
    "--set", "Dot Shape=Star",   "--set", "Dot Size=1000",   "--set", "Distance Between=Centers",
    "--set", "Dot Distance X=0", "--set", "Dot Distance Y=0"};

// The command run on a terminal of its own: what it shows there is read back here.
class TerminalRun {
 public:
  explicit TerminalRun(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~TerminalRun() {
    if (pid > 0 && status < 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (terminal >= 0) ::close(terminal);
  }
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  bool started() const { return pid > 0; }
  void signal(int number) { ::kill(pid, number); }

  // Reads what the terminal shows until `text` appears or `limit` passes; true when it did.
  bool waitFor(const std::string& text, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    while (shown.find(text) == std::string::npos && Clock::now() < deadline && read()) {
    }
    return shown.find(text) != std::string::npos;
  }

  // Waits up to `limit` for the command to end, reading the terminal meanwhile so that it never
  // blocks on a full one; its exit status (128 + signal), or -1 when it is still running.
  int waitExit(std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      int raw = 0;
      if (::waitpid(pid, &raw, WNOHANG) == pid) {
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return status;
      }
      if (!read()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

  std::string shown;

 private:
  // One read of what is there within 50 ms; false once the terminal is closed.
  bool read() {
    pollfd ready{terminal, POLLIN, 0};
    if (::poll(&ready, 1, 50) <= 0) return true;
    char buffer[4096];
    const ssize_t got = ::read(terminal, buffer, sizeof buffer);
    if (got <= 0) return false;
    shown.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  int terminal = -1;
  pid_t pid = -1;
  int status = -1;
};

// True once `pid` catches SIGINT, that is once the command's interrupt guard is in place: a
// signal sent before that ends a process still starting, not the render.
bool catchesSigint(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) == 0)
      return (std::stoull(line.substr(7), nullptr, 16) >> (SIGINT - 1)) & 1;
  }
  return false;
}

std::string contents(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SlowFrameInterrupt, AStillShowsItsProgressOnATerminalThenStopsOnSigint) {
  std::vector<std::string> args = {
      dotscreenBinary(), "render", "solid:512x512:#FF808080", "-o", path("still.png"),
      "--threads",       "1"};
  args.insert(args.end(), kLargestDotsOnOneCentre.begin(), kLargestDotsOnOneCentre.end());
  TerminalRun run(args);
  ASSERT_TRUE(run.started()) << "cannot open a terminal for the command";
  EXPECT_TRUE(run.waitFor("% of the frame", std::chrono::seconds(60))) << run.shown;
  const auto signalled = Clock::now();
  run.signal(SIGINT);
  const int status = run.waitExit(std::chrono::seconds(30));
  const double seconds = std::chrono::duration<double>(Clock::now() - signalled).count();
  EXPECT_EQ(status, frontend::kExitInterrupted) << run.shown;
  EXPECT_LT(seconds, kEndsWithinSeconds) << "the command went on after SIGINT";
  EXPECT_NE(run.shown.find("was not written"), std::string::npos) << run.shown;
  EXPECT_EQ(strayFiles({}), std::vector<std::string>{});
}

TEST_F(SlowFrameInterrupt, SigintEndsTheRenderPromptlyAndKeepsTheOldOutput) {
  const std::string previous = "the output of an earlier run";
  for (const char* shape : {"Star", "Cross", "Round Square"}) {
    for (const char* threads : {"1", "4"}) {
      SCOPED_TRACE(std::string(shape) + ", " + threads + " threads");
      std::ofstream(path("out.png"), std::ios::binary) << previous;
      frontend::Subprocess child(
          {dotscreenBinary(), "render", "solid:512x512:#FF808080", "-o", path("out.png"),
           "--threads", threads, "--set", std::string("Dot Shape=") + shape, "--set",
           "Dot Size=1000", "--set", "Distance Between=Centers", "--set", "Dot Distance X=0",
           "--set", "Dot Distance Y=0"},
          frontend::Subprocess::Pipe::None);
      const auto deadline = Clock::now() + std::chrono::seconds(60);
      while (!catchesSigint(child.processId()) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ASSERT_TRUE(catchesSigint(child.processId())) << "the command never took SIGINT over";
      // Into the frame's drawing, which takes many seconds.
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      const auto signalled = Clock::now();
      child.sendSignal(SIGINT);
      const int status = child.wait();
      const double seconds = std::chrono::duration<double>(Clock::now() - signalled).count();
      EXPECT_EQ(status, frontend::kExitInterrupted) << child.errorOutput();
      // The command's own message: the signal reached the render, not a process still starting.
      EXPECT_NE(child.errorOutput().find("interrupted: '" + path("out.png") + "' was not written"),
                std::string::npos)
          << child.errorOutput();
      EXPECT_LT(seconds, kEndsWithinSeconds) << "the command went on after SIGINT";
      EXPECT_EQ(contents(path("out.png")), previous);
      EXPECT_EQ(strayFiles({"out.png"}), std::vector<std::string>{});
    }
  }
}

}  // namespace
