// dotscreen farm against a real one-node Slurm cluster: chunks rendered as array tasks give the
// frames of a local render bit for bit, a video is encoded after them, a cancelled task is
// reported and resumed alone, and refusals submit nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <map>
#include <regex>
#include <thread>

#include "ImageFile.h"
#include "SlurmCluster.h"
#include "VideoPipe.h"
#include "cli/CliRunner.h"

namespace {

// A cluster of its own for each test; a test fails, with the reason, where it cannot start.
class Farm : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    cluster = std::make_unique<SlurmCluster>();
    ASSERT_TRUE(cluster->ready()) << "the test's Slurm cluster did not start: " << cluster->why();
  }
  void TearDown() override {
    cluster.reset();
    ScratchFolder::TearDown();
  }

  // The value after "job folder: " in what submit or resume printed.
  static std::string jobFolder(const CliResult& r) {
    const std::size_t at = r.out.find("job folder: ");
    if (at == std::string::npos) return {};
    return r.out.substr(at + 12, r.out.find('\n', at) - at - 12);
  }
  // The array job id in "submitted job ID: ..." (the first such line).
  static std::string arrayJob(const CliResult& r) {
    const std::size_t at = r.out.find("submitted job ");
    if (at == std::string::npos) return {};
    return r.out.substr(at + 14, r.out.find(':', at) - at - 14);
  }

  void expectSameFrames(const std::string& farmPattern, const std::string& localPattern, int first,
                        int last) {
    const auto farm = frontend::SequencePattern::parse(farmPattern);
    const auto local = frontend::SequencePattern::parse(localPattern);
    for (int f = first; f <= last; ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      ASSERT_TRUE(std::filesystem::exists(farm->fileFor(f)));
      EXPECT_EQ(frontend::readImageFile(farm->fileFor(f)),
                frontend::readImageFile(local->fileFor(f)));
    }
  }

  std::unique_ptr<SlurmCluster> cluster;
};

// A look on paper over a half-transparent input (the paper shows only where the render is
// transparent, and a project holds no paper), a point in percent of the layer, keyframes.
const std::vector<std::string> kKeyframed = {"--look", "newsprint",
                                             "--set",  "Dot Shape=Star",
                                             "--set",  "Center Position=25%,50%",
                                             "--key",  "Global Rotation@0=0",
                                             "--key",  "Global Rotation@47=90",
                                             "--key",  "Dot Size@0=6",
                                             "--key",  "Dot Size@47=20"};

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(Farm, KeyframedSequenceMatchesALocalRender) {
  // A folder name the batch script must quote: spaces, a quote and a '$'.
  const std::filesystem::path shots = dir / "shots 'A' $HOME";
  std::filesystem::create_directories(shots);
  const std::string pattern = (shots / "dots.####.png").string();
  const CliResult submitted =
      runDotscreen(joined({"farm", "submit", "solid:64x36:#803080C0", "--frames", "0-47", "--chunk",
                           "8", "-o", pattern},
                          kKeyframed));
  ASSERT_EQ(submitted.exitCode, 0) << submitted.err;
  const std::string job = jobFolder(submitted);
  EXPECT_EQ(job, (shots / "dots.png.farm").string());
  EXPECT_NE(submitted.out.find("6 tasks of 8 frames"), std::string::npos) << submitted.out;

  const CliResult waited = runDotscreen({"farm", "wait", job, "--interval", "0.5"});
  ASSERT_EQ(waited.exitCode, 0) << waited.out << waited.err;
  EXPECT_NE(waited.out.find("done    6  chunks 0-5"), std::string::npos) << waited.out;
  EXPECT_NE(waited.out.find("48/48"), std::string::npos) << waited.out;

  const CliResult local = runDotscreen(joined(
      {"render", "solid:64x36:#803080C0", "--frames", "0-47", "-o", path("local.####.png"), "-q"},
      kKeyframed));
  ASSERT_EQ(local.exitCode, 0) << local.err;
  expectSameFrames(pattern, path("local.####.png"), 0, 47);
  EXPECT_FALSE(std::filesystem::exists(shots / "dots.0048.png"));

  const CliResult status = runDotscreen({"farm", "status", job});
  EXPECT_EQ(status.exitCode, 0) << status.err;
  EXPECT_NE(status.out.find("failed  0"), std::string::npos) << status.out;
  const CliResult again = runDotscreen({"farm", "resume", job});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NE(again.out.find("nothing to resume"), std::string::npos) << again.out;

  // A frame cut short and one removed: resume renders their two chunks again, and only them.
  const auto frames = *frontend::SequencePattern::parse(pattern);
  std::filesystem::resize_file(frames.fileFor(20),
                               std::filesystem::file_size(frames.fileFor(20)) / 2);
  std::filesystem::remove(frames.fileFor(41));
  const CliResult damaged = runDotscreen({"farm", "status", job});
  EXPECT_NE(damaged.out.find("failed  2  chunks 2,5"), std::string::npos) << damaged.out;
  const CliResult resumed = runDotscreen({"farm", "resume", job});
  ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
  EXPECT_NE(resumed.out.find(": chunks 2,5\n"), std::string::npos) << resumed.out;
  const CliResult repaired = runDotscreen({"farm", "wait", job, "--interval", "0.5"});
  ASSERT_EQ(repaired.exitCode, 0) << repaired.out << repaired.err;
  expectSameFrames(pattern, path("local.####.png"), 0, 47);
}

TEST_F(Farm, VideoIsEncodedWithItsAudioAfterTheChunks) {
  const std::string input = path("in.mp4");
  ASSERT_NO_FATAL_FAILURE(makeTestClip(input, "64x36", 10, "1.2"));
  const std::vector<std::string> look = {
      "--set", "Dot Size=9", "--key", "Global Rotation@0=0", "--key", "Global Rotation@11=45"};
  const CliResult submitted =
      runDotscreen(joined({"farm", "submit", input, "--chunk", "4", "-o", path("out.mp4")}, look));
  ASSERT_EQ(submitted.exitCode, 0) << submitted.err;
  EXPECT_NE(submitted.out.find("the video, after them"), std::string::npos) << submitted.out;
  const std::string job = jobFolder(submitted);

  const CliResult waited = runDotscreen({"farm", "wait", job, "--interval", "0.5"});
  ASSERT_EQ(waited.exitCode, 0) << waited.out << waited.err;
  EXPECT_NE(waited.out.find("video   done"), std::string::npos) << waited.out;
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(job) / "frames"));

  const frontend::VideoInfo info = frontend::probeVideo(path("out.mp4"));
  EXPECT_EQ(info.frameCount, 12);
  EXPECT_EQ(info.width, 64);
  EXPECT_TRUE(info.hasAudio);
  // The frames encoded are the ones a local render of the video encodes.
  const CliResult local =
      runDotscreen(joined({"render", input, "-o", path("local.mp4"), "-q"}, look));
  ASSERT_EQ(local.exitCode, 0) << local.err;
  const frontend::VideoInfo localInfo = frontend::probeVideo(path("local.mp4"));
  frontend::VideoReader farmFrames(path("out.mp4"), info, std::nullopt);
  frontend::VideoReader localFrames(path("local.mp4"), localInfo, std::nullopt);
  pfhost::World a, b;
  for (int f = 0; f < 12; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    ASSERT_TRUE(farmFrames.next(a, pfhost::Depth::Bits8));
    ASSERT_TRUE(localFrames.next(b, pfhost::Depth::Bits8));
    EXPECT_EQ(a, b);
  }
}

// Frames 10 and 11 draw the largest dots on one centre, seconds each on one thread: the last of
// three chunks is still running when it is cancelled.
const std::vector<std::string> kSlowLastChunk = {"--set",     "Dot Shape=Star",
                                                 "--set",     "Distance Between=Centers",
                                                 "--key",     "Dot Size@9=10",
                                                 "--key",     "Dot Size@10=1000",
                                                 "--key",     "Dot Distance X@9=30",
                                                 "--key",     "Dot Distance X@10=0",
                                                 "--key",     "Dot Distance Y@9=30",
                                                 "--key",     "Dot Distance Y@10=0",
                                                 "--threads", "1"};

std::map<int, ino_t> inodes(const frontend::SequencePattern& pattern, int first, int last) {
  std::map<int, ino_t> numbers;
  for (int f = first; f <= last; ++f) {
    struct stat s {};
    if (::stat(pattern.fileFor(f).c_str(), &s) == 0) numbers[f] = s.st_ino;
  }
  return numbers;
}

TEST_F(Farm, CancelledTaskIsReportedAndResumedAlone) {
  const std::string pattern = path("slow.####.png");
  const std::string input = "solid:256x144:#FF808080";
  const CliResult submitted = runDotscreen(
      joined({"farm", "submit", input, "--frames", "0-11", "--chunk", "4", "-o", pattern},
             kSlowLastChunk));
  ASSERT_EQ(submitted.exitCode, 0) << submitted.err;
  const std::string job = jobFolder(submitted);
  const std::string slowTask = arrayJob(submitted) + "_2";

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (cluster->stateOf(slowTask) != "RUNNING" && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(cluster->stateOf(slowTask), "RUNNING");
  const CliResult running = runDotscreen({"farm", "status", job});
  EXPECT_TRUE(
      std::regex_search(running.out, std::regex("\nrunning +[1-3]  chunks ([0-9,-]*[,-])?2\n")))
      << running.out;
  const CommandOutput cancelled = runCommand({"scancel", slowTask});
  ASSERT_EQ(cancelled.status, 0) << cancelled.err;

  const CliResult waited = runDotscreen({"farm", "wait", job, "--interval", "0.5"});
  EXPECT_EQ(waited.exitCode, 1) << waited.out;
  EXPECT_NE(waited.err.find("farm resume"), std::string::npos) << waited.err;
  const CliResult status = runDotscreen({"farm", "status", job});
  EXPECT_NE(status.out.find("done    2  chunks 0-1"), std::string::npos) << status.out;
  EXPECT_NE(status.out.find("failed  1  chunks 2"), std::string::npos) << status.out;
  EXPECT_NE(status.out.find("chunk 2 (frames 8-11"), std::string::npos) << status.out;

  const auto frames = *frontend::SequencePattern::parse(pattern);
  const std::map<int, ino_t> before = inodes(frames, 0, 7);
  ASSERT_EQ(before.size(), 8u);
  const CliResult resumed = runDotscreen({"farm", "resume", job});
  ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
  EXPECT_NE(resumed.out.find(": chunks 2\n"), std::string::npos) << resumed.out;
  const CliResult finished = runDotscreen({"farm", "wait", job, "--interval", "0.5"});
  ASSERT_EQ(finished.exitCode, 0) << finished.out << finished.err;
  // The chunks that were done were not rendered again: their files are the same files.
  EXPECT_EQ(inodes(frames, 0, 7), before);

  const CliResult local = runDotscreen(joined(
      {"render", input, "--frames", "0-11", "-o", path("local.####.png"), "-q", "--jobs", "2"},
      kSlowLastChunk));
  ASSERT_EQ(local.exitCode, 0) << local.err;
  expectSameFrames(pattern, path("local.####.png"), 0, 11);
}

// Submissions refused before or by Slurm: a message naming the cause, the exit status, no job in
// the queue and no job folder left behind (an existing one untouched).
TEST_F(Farm, RefusedSubmissionsSubmitNothing) {
  std::filesystem::create_directories(dir / "taken.png.farm");
  std::ofstream(dir / "taken.png.farm" / "note") << "someone's job";
  struct Case {
    const char* what;
    std::vector<std::string> extra;
    std::string output;
    int status;
    std::string message;
    std::string leftFolder;
  };
  const Case cases[] = {
      {"Slurm refuses the partition",
       {"--partition", "nosuch"},
       "a.####.png",
       1,
       "Slurm refused the job: sbatch: error: invalid partition specified: nosuch",
       ""},
      {"Slurm refuses the time limit",
       {"--time", "soon"},
       "b.####.png",
       1,
       "Slurm refused the job: sbatch: error: Invalid --time",
       ""},
      {"the job folder exists",
       {},
       "taken.####.png",
       2,
       "the job folder '" + path("taken.png.farm") + "' of this output exists already",
       "taken.png.farm"},
      {"a single image cannot take frames", {}, "one.png", 2, "image sequence", ""},
      {"a look of several instances",
       {"--look", "cmyk-newsprint"},
       "c.####.png",
       2,
       "--look cmyk-newsprint is a stack",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CliResult r = runDotscreen(joined(
        {"farm", "submit", "solid:64x36", "--frames", "0-3", "-o", path(c.output)}, c.extra));
    EXPECT_EQ(r.exitCode, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(cluster->queue().empty());
    std::vector<std::string> expected = {"taken.png.farm"};
    EXPECT_EQ(strayFiles(expected), std::vector<std::string>{});
  }
  std::ifstream note(dir / "taken.png.farm" / "note");
  std::string text;
  std::getline(note, text);
  EXPECT_EQ(text, "someone's job");
}

// Refusals that need no cluster: Slurm missing, folders that hold no job.
class FarmWithoutCluster : public ScratchFolder {};

TEST_F(FarmWithoutCluster, RefusalsSayWhyAndWriteNothing) {
  std::filesystem::create_directories(dir / "plain");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> prefix;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"no sbatch on PATH",
       {"farm", "submit", "solid:64x36", "--frames", "0-3", "-o", path("a.####.png")},
       {"/usr/bin/env", "PATH=/nonexistent"},
       1,
       "'sbatch' is not on PATH"},
      {"resume of a folder without a job",
       {"farm", "resume", path("plain")},
       {},
       2,
       "'" + path("plain") + "' is not a farm job folder"},
      {"status of a missing folder",
       {"farm", "status", path("missing.farm")},
       {},
       2,
       "is not a farm job folder"},
      {"an unknown farm command", {"farm", "submt"}, {}, 2, "unknown farm command 'submt'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CliResult r = runDotscreen(c.args, c.prefix);
    EXPECT_EQ(r.exitCode, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(strayFiles({"plain"}), std::vector<std::string>{});
  }
}

}  // namespace
