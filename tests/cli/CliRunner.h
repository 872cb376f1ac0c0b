// Runs the built dotscreen command in a scratch folder and keeps what it printed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Subprocess.h"

struct CliResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string dotscreenBinary() {
  return std::string(DOTSCREEN_BINARY_DIR) + "/bin/dotscreen";
}

// `prefix` goes before the binary (e.g. {"/usr/bin/env", "PATH=/nonexistent"}).
inline CliResult runDotscreen(const std::vector<std::string>& args,
                              const std::vector<std::string>& prefix = {}) {
  std::vector<std::string> argv = prefix;
  argv.push_back(dotscreenBinary());
  argv.insert(argv.end(), args.begin(), args.end());
  frontend::Subprocess child(argv, frontend::Subprocess::Pipe::FromChild);
  CliResult result;
  char buffer[4096];
  for (std::size_t got = 0;;) {
    const bool more = child.readAll(buffer, sizeof buffer, got);
    result.out.append(buffer, got);
    if (!more) break;
  }
  result.exitCode = child.wait();
  result.err = child.errorOutput();
  return result;
}

// A clip of ffmpeg's test pattern with a 440 Hz tone: `size` ("64x48"), `rate` frames a second,
// `seconds` long, in H.264 and AAC. Fails the calling test when ffmpeg cannot make it.
inline void makeTestClip(const std::string& file, const std::string& size, int rate,
                         const std::string& seconds) {
  frontend::Subprocess ffmpeg(
      {"ffmpeg",    "-nostdin",    "-v",   "error",
       "-f",        "lavfi",       "-i",   "testsrc=size=" + size + ":rate=" + std::to_string(rate),
       "-f",        "lavfi",       "-i",   "sine=frequency=440:sample_rate=44100",
       "-t",        seconds,       "-c:v", "libx264",
       "-pix_fmt",  "yuv420p",     "-c:a", "aac",
       "-shortest", "file:" + file},
      frontend::Subprocess::Pipe::None);
  ASSERT_EQ(ffmpeg.wait(), 0) << ffmpeg.errorOutput();
}

// A fresh empty folder per test, removed afterwards.
class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::path(::testing::TempDir()) /
          (std::string("dotscreen-cli-") + std::to_string(::getpid()) + "-" +
           info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string path(const std::string& name) const { return (dir / name).string(); }

  // Files in the folder other than `expected`, e.g. temporary files left behind.
  std::vector<std::string> strayFiles(const std::vector<std::string>& expected) const {
    std::vector<std::string> stray;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (std::find(expected.begin(), expected.end(), name) == expected.end())
        stray.push_back(name);
    }
    return stray;
  }

  std::filesystem::path dir;
};
