// The plug-in in the real hosts: ffmpeg's frei0r filter, GStreamer's frei0r elements and MLT's
// frei0r service, each started here on a few small frames, their output compared pixel for
// pixel with 'dotscreen render' of the frames the host handed over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ImageFile.h"
#include "Subprocess.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 3;
constexpr const char* kSize = "160x90";

struct HostRun {
  int exitCode = -1;
  std::string err;
};

std::string buildPath(const std::string& part) {
  return std::string(DOTSCREEN_BINARY_DIR) + "/" + part;
}

class VideoHosts : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::path(::testing::TempDir()) /
          ("dotscreen-frei0r-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }

  std::string path(const std::string& name) const { return (dir / name).string(); }

  // The program with the plug-in's folder as FREI0R_PATH and a registry of GStreamer's own
  // for this test, so the element is found afresh.
  HostRun run(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {"/usr/bin/env", "FREI0R_PATH=" + buildPath("lib/frei0r-1"),
                                     "GST_REGISTRY=" + path("gst-registry.bin"),
                                     "GST_REGISTRY_FORK=no"};
    argv.insert(argv.end(), args.begin(), args.end());
    frontend::Subprocess child(argv, frontend::Subprocess::Pipe::FromChild);
    char buffer[4096];
    for (std::size_t got = 0; child.readAll(buffer, sizeof buffer, got);) {
    }
    HostRun result;
    result.exitCode = child.wait();
    result.err = child.errorOutput();
    return result;
  }
  void mustRun(const std::vector<std::string>& args) const {
    const HostRun r = run(args);
    ASSERT_EQ(r.exitCode, 0) << args.at(0) << " failed: " << r.err;
  }

  // kFrames RGBA frames, alpha varying across them: pattern.0001.png, ...
  void makeFrames(const std::string& pattern) const {
    mustRun({"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
             std::string("testsrc2=s=") + kSize + ":r=25", "-vf",
             "format=rgba,geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='96+X'", "-frames:v",
             std::to_string(kFrames), path(pattern)});
  }

  // 'dotscreen render' of one still as frame `frame` at `fps`.
  std::string reference(const std::string& input, int frame, const std::string& fps,
                        const std::vector<std::string>& options) const {
    const std::string out =
        path("ref-" + std::to_string(frame) + "-" + fs::path(input).filename().string());
    std::vector<std::string> args = {
        buildPath("bin/dotscreen"), "render", input, "-o",     out, "--frame",
        std::to_string(frame),      "--fps",  fps,   "--quiet"};
    args.insert(args.end(), options.begin(), options.end());
    const HostRun r = run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return out;
  }

  // Both files hold the same pixels (alpha full where a file has none).
  static void expectSamePixels(const std::string& actual, const std::string& expected) {
    SCOPED_TRACE(actual + " against " + expected);
    try {
      frontend::ImageFileReader a(actual), e(expected);
      ASSERT_EQ(a.width(), e.width());
      ASSERT_EQ(a.height(), e.height());
      EXPECT_TRUE(a.read(pfhost::Depth::Bits8) == e.read(pfhost::Depth::Bits8));
    } catch (const std::exception& error) {
      ADD_FAILURE() << error.what();
    }
  }

  static std::string numbered(const std::string& stem, int n, int digits = 4) {
    std::string number = std::to_string(n);
    if (static_cast<int>(number.size()) < digits) number.insert(0, digits - number.size(), '0');
    return stem + number + ".png";
  }

  std::string writePreset(const std::string& name, const std::string& text) const {
    std::ofstream(path(name)) << text;
    return path(name);
  }

  fs::path dir;
};

constexpr const char* kKeyframedPreset =
    R"({"values": {"Dot Shape": "Star", "Dot Color": "#20A0FF"},
        "keyframes": {"Dot Size": [[0, 6], [2, 18]], "Global Rotation": [[0, 0], [2, 40]]}})";

// A look printed on paper: every output laid over its background.
constexpr const char* kPaperPreset =
    R"({"values": {"Dot Shape": "Circle", "Clear Background": true, "Dot Color": "#141414"},
        "keyframes": {"Dot Size": [[0, 6], [2, 18]]}, "background": "#F2EEE3"})";

// ffmpeg hands over no usable times: the plug-in counts the frames, the frame rate tells the
// effect the seconds between them.
TEST_F(VideoHosts, FfmpegOverAnRgbaSequenceWithAKeyframedPreset) {
  makeFrames("in.%04d.png");
  const std::string preset = writePreset("look.json", kKeyframedPreset);
  mustRun({"ffmpeg", "-v", "error", "-i", path("in.%04d.png"), "-vf",
           "frei0r=filter_name=dotscreen:filter_params=" + preset + "|25", path("out.%04d.png")});
  for (int k = 0; k < kFrames; ++k) {
    const std::string input = path(numbered("in.", k + 1));
    expectSamePixels(path(numbered("out.", k + 1)),
                     reference(input, k, "25", {"--preset", preset}));
  }
}

TEST_F(VideoHosts, FfmpegOverH264RendersTheRgbaFramesItHandsOver) {
  mustRun({"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
           std::string("testsrc2=s=") + kSize + ":r=25", "-frames:v", std::to_string(kFrames),
           "-c:v", "libx264", "-pix_fmt", "yuv420p", path("in.mp4")});
  const std::string preset = writePreset("look.json", kPaperPreset);
  // The frames as ffmpeg converts them for the filter, written beside its output.
  mustRun(
      {"ffmpeg", "-v", "error", "-i", path("in.mp4"), "-filter_complex",
       "format=rgba,split[a][b];[a]frei0r=filter_name=dotscreen:filter_params=" + preset + "|25[f]",
       "-map", "[f]", path("out.%04d.png"), "-map", "[b]", path("handed.%04d.png")});
  for (int k = 0; k < kFrames; ++k) {
    const std::string handed = path(numbered("handed.", k + 1));
    expectSamePixels(path(numbered("out.", k + 1)),
                     reference(handed, k, "25", {"--preset", preset}));
  }
}

// Positional parameters: preset (none), frame rate, then Dot Shape, Dot Color, Dot Size.
TEST_F(VideoHosts, FfmpegRunsTwoInstancesWithTheirOwnSettingsInOneGraph) {
  makeFrames("in.%04d.png");
  mustRun({"ffmpeg", "-v", "error", "-i", path("in.%04d.png"), "-filter_complex",
           "split[a][b];[a]frei0r=dotscreen:|30|0.8|#FF2040|0.16[x];"
           "[b]frei0r=dotscreen:|30|0.2[y]",
           "-map", "[x]", path("x.%04d.png"), "-map", "[y]", path("y.%04d.png")});
  for (int k = 0; k < kFrames; ++k) {
    const std::string input = path(numbered("in.", k + 1));
    expectSamePixels(path(numbered("x.", k + 1)),
                     reference(input, k, "30",
                               {"--set", "Dot Shape=Star", "--set", "Dot Color=#FF2040", "--set",
                                "Dot Size=16"}));
    expectSamePixels(path(numbered("y.", k + 1)),
                     reference(input, k, "30", {"--set", "Dot Shape=Square"}));
  }
}

TEST_F(VideoHosts, FfmpegWithABadPresetPathPassesFramesAndNamesTheFileOnce) {
  makeFrames("in.%04d.png");
  const std::string missing = path("no-such-look.json");
  const HostRun r =
      run({"ffmpeg", "-v", "error", "-i", path("in.%04d.png"), "-vf",
           "frei0r=filter_name=dotscreen:filter_params=" + missing, path("out.%04d.png")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (int k = 1; k <= kFrames; ++k)
    expectSamePixels(path(numbered("out.", k)), path(numbered("in.", k)));
  std::size_t lines = 0, naming = 0;
  for (std::size_t at = 0; at < r.err.size();) {
    const std::size_t end = std::min(r.err.find('\n', at), r.err.size());
    const std::string line = r.err.substr(at, end - at);
    if (line.find("dotscreen") != std::string::npos) ++lines;
    if (line.find("no-such-look.json") != std::string::npos) ++naming;
    at = end + 1;
  }
  EXPECT_EQ(lines, 1u) << r.err;
  EXPECT_EQ(naming, 1u) << r.err;
}

// GStreamer hands over buffer times in seconds; properties are the names in lower case.
TEST_F(VideoHosts, GstreamerOverVideotestsrcWithAKeyframedPreset) {
  const std::string preset = writePreset("look.json", kKeyframedPreset);
  const std::string caps = "video/x-raw,format=RGBA,width=160,height=90,framerate=25/1";
  mustRun({"gst-launch-1.0",
           "-q",
           "videotestsrc",
           "num-buffers=" + std::to_string(kFrames),
           "pattern=smpte",
           "!",
           caps,
           "!",
           "tee",
           "name=t",
           "t.",
           "!",
           "queue",
           "!",
           "pngenc",
           "!",
           "multifilesink",
           "location=" + path("in%d.png"),
           "t.",
           "!",
           "queue",
           "!",
           "frei0r-filter-dotscreen",
           "preset=" + preset,
           "frame-rate=25",
           "!",
           "pngenc",
           "!",
           "multifilesink",
           "location=" + path("out%d.png")});
  for (int k = 0; k < kFrames; ++k) {
    const std::string input = path(numbered("in", k, 1));
    expectSamePixels(path(numbered("out", k, 1)), reference(input, k, "25", {"--preset", preset}));
  }
}

// Two chains in one launch line run at once on their own streaming threads.
TEST_F(VideoHosts, GstreamerRunsTwoPipelinesAtOnce) {
  const std::string caps = "video/x-raw,format=RGBA,width=160,height=90,framerate=30/1";
  std::vector<std::string> args = {"gst-launch-1.0", "-q"};
  const auto chain = [&](const std::string& name, const std::string& pattern,
                         const std::vector<std::string>& properties) {
    const std::vector<std::string> head = {"videotestsrc",
                                           "num-buffers=" + std::to_string(kFrames),
                                           "pattern=" + pattern,
                                           "!",
                                           caps,
                                           "!",
                                           "tee",
                                           "name=" + name,
                                           name + ".",
                                           "!",
                                           "queue",
                                           "!",
                                           "pngenc",
                                           "!",
                                           "multifilesink",
                                           "location=" + path(name + "-in%d.png"),
                                           name + ".",
                                           "!",
                                           "queue",
                                           "!",
                                           "frei0r-filter-dotscreen"};
    args.insert(args.end(), head.begin(), head.end());
    args.insert(args.end(), properties.begin(), properties.end());
    const std::vector<std::string> tail = {"!", "pngenc", "!", "multifilesink",
                                           "location=" + path(name + "-out%d.png")};
    args.insert(args.end(), tail.begin(), tail.end());
  };
  chain("a", "ball", {"dot-shape=0.6", "dot-size=0.12", "clear-background=true"});
  chain("b", "smpte",
        {"center-position-x=0.25", "center-position-Y=0.75", "dot-color-r=0",
         "global-rotation=0.125"});
  mustRun(args);
  for (int k = 0; k < kFrames; ++k) {
    expectSamePixels(path(numbered("a-out", k, 1)),
                     reference(path(numbered("a-in", k, 1)), k, "30",
                               {"--set", "Dot Shape=Cross", "--set", "Dot Size=12", "--set",
                                "Clear Background=on"}));
    expectSamePixels(path(numbered("b-out", k, 1)),
                     reference(path(numbered("b-in", k, 1)), k, "30",
                               {"--set", "Center Position=40,67.5", "--set", "Dot Color=0,125,20",
                                "--set", "Global Rotation=45"}));
  }
}

// MLT sets parameters by name before every frame and hands over times in seconds.
TEST_F(VideoHosts, MeltWithParametersByName) {
  makeFrames("in.%04d.png");
  // melt crashes on a profile without a description.
  std::ofstream(path("profile"))
      << "description=160x90 25p\nwidth=160\nheight=90\nframe_rate_num=25\nframe_rate_den=1\n"
         "progressive=1\nsample_aspect_num=1\nsample_aspect_den=1\n"
         "display_aspect_num=16\ndisplay_aspect_den=9\n"
         "colorspace=709\n";
  const std::string preset = writePreset("look.json", kKeyframedPreset);
  const std::string last = "out=" + std::to_string(kFrames - 1);
  // Without the filter, the frames MLT hands over.
  mustRun({"melt", "-silent", "-profile", path("profile"), path("in.0001.png"), "in=0", last,
           "-consumer", "avformat:" + path("handed%04d.png"), "vcodec=png", "pix_fmt=rgba"});
  mustRun({"melt", "-silent", "-profile", path("profile"), path("in.0001.png"), "in=0", last,
           "-filter", "frei0r.dotscreen", "preset=" + preset, "frame rate=25", "Dot Shape=0.2",
           "Clear Background=1", "-consumer", "avformat:" + path("out%04d.png"), "vcodec=png",
           "pix_fmt=rgba"});
  for (int k = 0; k < kFrames; ++k) {
    expectSamePixels(path(numbered("out", k + 1)),
                     reference(path(numbered("handed", k + 1)), k, "25",
                               {"--preset", preset, "--set", "Dot Shape=Square", "--set",
                                "Clear Background=on"}));
  }
}

}  // namespace

// MLT reads its metadata from one data folder: a copy of Debian's with the plug-in's file in
// its frei0r/ folder stands in for an installed one.
TEST_F(VideoHosts, MeltShowsTheMetadataOfNamedControls) {
  const fs::path system = "/usr/share/mlt-7";
  const fs::path data = dir / "mlt-data";
  fs::create_directories(data / "frei0r");
  for (const auto& entry : fs::directory_iterator(system)) {
    if (entry.path().filename() != "frei0r")
      fs::create_directory_symlink(entry.path(), data / entry.path().filename());
  }
  const std::string metadata = "filter_frei0r.dotscreen.yml";
  // A copy installed there earlier (make install) gives way to the build's.
  for (const auto& entry : fs::directory_iterator(system / "frei0r")) {
    if (entry.path().filename() != metadata)
      fs::create_symlink(entry.path(), data / "frei0r" / entry.path().filename());
  }
  fs::create_symlink(buildPath("share/mlt-7/frei0r/" + metadata), data / "frei0r" / metadata);

  std::vector<std::string> argv = {"/usr/bin/env",
                                   "FREI0R_PATH=" + buildPath("lib/frei0r-1"),
                                   "MLT_DATA=" + data.string(),
                                   "melt",
                                   "-query",
                                   "filter=frei0r.dotscreen"};
  frontend::Subprocess child(argv, frontend::Subprocess::Pipe::FromChild);
  std::string out;
  char buffer[4096];
  for (std::size_t got = 0;;) {
    const bool more = child.readAll(buffer, sizeof buffer, got);
    out.append(buffer, got);
    if (!more) break;
  }
  ASSERT_EQ(child.wait(), 0) << child.errorOutput();
  for (const char* part : {"title: Dotscreen", "identifier: preset", "identifier: Dot Size",
                           "description: \"Dot Size: 0..1 spans 0..100\"",
                           "identifier: Blend Mode 3", "identifier: Custom Map Layer 1"}) {
    EXPECT_NE(out.find(part), std::string::npos) << part << " in\n" << out;
  }
  EXPECT_EQ(out.find("identifier: Center Position"), std::string::npos) << out;
}
