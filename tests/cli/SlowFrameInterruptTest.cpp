// The costliest legal frames (the largest dots packed on one centre) give way to SIGINT at
// once: the command ends as interrupted and leaves the output as it was.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "CliError.h"
#include "CliRunner.h"

namespace {

class SlowFrameInterrupt : public ScratchFolder {};

std::string contents(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SlowFrameInterrupt, SigintEndsTheRenderPromptlyAndKeepsTheOldOutput) {
  using Clock = std::chrono::steady_clock;
  const std::string previous = "the output of an earlier run";
  for (const char* shape : {"Star", "Cross", "Round Square"}) {
    for (const char* threads : {"1", "4"}) {
      SCOPED_TRACE(std::string(shape) + ", " + threads + " threads");
      std::ofstream(path("out.png"), std::ios::binary) << previous;
      // A frame of this kind takes many seconds to draw, far longer than the wait below.
      cli::Subprocess child({dotscreenBinary(), "render", "solid:512x512:#FF808080", "-o",
                             path("out.png"), "--threads", threads, "--set",
                             std::string("Dot Shape=") + shape, "--set", "Dot Size=1000", "--set",
                             "Distance Between=Centers", "--set", "Dot Distance X=0", "--set",
                             "Dot Distance Y=0"},
                            cli::Subprocess::Pipe::None);
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      const auto signalled = Clock::now();
      child.sendSignal(SIGINT);
      const int status = child.wait();
      const double seconds = std::chrono::duration<double>(Clock::now() - signalled).count();
      EXPECT_EQ(status, cli::kExitInterrupted) << child.errorOutput();
      // The command's own message: the signal reached the render, not a process still starting.
      EXPECT_NE(child.errorOutput().find("interrupted: '" + path("out.png") + "' was not written"),
                std::string::npos)
          << child.errorOutput();
      EXPECT_LT(seconds, 5.0) << "the command went on after SIGINT";
      EXPECT_EQ(contents(path("out.png")), previous);
      EXPECT_EQ(strayFiles({"out.png"}), std::vector<std::string>{});
    }
  }
}

}  // namespace
