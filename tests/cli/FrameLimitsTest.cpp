// Frames at the host's size limit, and files that claim more than it takes or than the render
// can hold: refused from the header, before anything of the claimed size is allocated.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fstream>

#include "CliRunner.h"
#include "FrameMemory.h"
#include "ImageFile.h"

namespace {

class FrameLimits : public ScratchFolder {
 protected:
  // Writes the bytes that `hex` spells at `name` in the scratch folder.
  std::string fixture(const std::string& name, const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
      bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    std::ofstream(path(name), std::ios::binary) << bytes;
    return path(name);
  }

  // The most memory any command run by this test held at once; each test runs in a process of
  // its own under ctest.
  static long peakChildKiB() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
  }
};

constexpr long kTwoGiBInKiB = 2L << 20;

// A TGA header claiming 65535 x 63231 (named .png), and a PNG claiming 131072 x 131073 whose
// image data is cut short.
const struct Claim {
  const char* what;
  const char* hex;
  const char* claims;
} kClaims[] = {
    {"TGA", "0000020a0200000000002300fffffff610a34900000000000000fffffff610a3497d7d",
     "65535 x 63231"},
    {"PNG",
     "89504e470d0a1a0a0000000d49484452000200000002000110060000000e59ea16000000164944415489504e789c"
     "470d600a",
     "131072 x 131073"},
};

TEST_F(FrameLimits, FilesClaimingMoreThanTheHostTakesAreRefusedFromTheHeader) {
  for (const Claim& c : kClaims) {
    const std::string file = fixture("claim.png", c.hex);
    const std::string expected = "cannot read '" + file + "': the file claims " + c.claims +
                                 " pixels (accepted: 1 to 32767 pixels a side)";
    for (const auto& [as, args] :
         {std::pair{"input", std::vector<std::string>{"render", file, "-q", "-o", path("o.png")}},
          std::pair{"map layer",
                    std::vector<std::string>{"render", "solid:8x8", "-q", "--set",
                                             "Custom Map Layer 1=" + file, "-o", path("o.png")}}}) {
      SCOPED_TRACE(std::string(c.what) + " as " + as);
      const CliResult r = runDotscreen(args);
      EXPECT_EQ(r.exitCode, 1) << r.err;
      EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
      EXPECT_FALSE(std::filesystem::exists(path("o.png")));
    }
  }
  EXPECT_LT(peakChildKiB(), kTwoGiBInKiB);
}

// A whole 68-byte PNG claiming 32767 x 32767: within the host's limit, but four float worlds of
// that size take 64 GiB.
TEST_F(FrameLimits, FramesThatDoNotFitInMemoryAreRefusedBeforeTheyAreMade) {
  constexpr std::uint64_t kNeeded = 4ull * 32767 * 32767 * 16;
  if (frontend::usableMemory() >= kNeeded)
    GTEST_SKIP() << "this machine has room for four 32767 x 32767 float worlds";
  const std::string file = fixture(
      "wide.png",
      "89504e470d0a1a0a0000000d4948445200007fff00007fff080600000049f2063d0000000b49444154789c63"
      "6000020000050001"
      "7a5eab3f0000000049454e44ae426082");
  for (const auto& [what, input] : {std::pair{"image file", file},
                                    std::pair{"solid layer", std::string("solid:32767x32767")}}) {
    SCOPED_TRACE(what);
    const CliResult r = runDotscreen({"render", input, "--depth", "32", "-q", "-o", path("o.exr")});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("cannot render '" + input +
                         "': a frame of 32767 x 32767 pixels at 32 bits takes 64.0 GiB"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("of memory here (accepted: frames up to "), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(path("o.exr")));
  }
  EXPECT_LT(peakChildKiB(), kTwoGiBInKiB);
}

// Cut PNG files: the command's own line comes first, before any line of the PNG library.
TEST_F(FrameLimits, TruncatedPngSaysSoFirst) {
  ASSERT_EQ(runDotscreen({"render", "solid:64x64:#FF336699", "-q", "--frames", "1-2", "-o",
                          path("whole.####.png")})
                .exitCode,
            0);
  std::ifstream in(path("whole.0001.png"), std::ios::binary);
  const std::string whole{std::istreambuf_iterator<char>(in), {}};
  struct Case {
    const char* what;
    std::size_t keep;  // bytes kept of the whole file
    std::string name;  // the file cut
    std::vector<std::string> input;
  } cases[] = {
      {"cut in the image data", whole.size() / 2, "cut.png", {path("cut.png")}},
      {"cut in the header", 20, "cut.png", {path("cut.png")}},
      {"second frame of a sequence",
       whole.size() - 30,
       "whole.0002.png",
       {path("whole.####.png"), "--frames", "1-2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(path(c.name), std::ios::binary) << whole.substr(0, c.keep);
    std::vector<std::string> args = {"render", "-q", "-o", path("o.####.png")};
    args.insert(args.begin() + 1, c.input.begin(), c.input.end());
    const CliResult r = runDotscreen(args);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(r.err.starts_with("dotscreen render: cannot read '" + path(c.name) +
                                  "': the file is truncated or damaged\n"))
        << r.err;
    EXPECT_EQ(r.err.find("libpng"), std::string::npos) << r.err;
  }
  // Without only its empty end chunk the image data is whole, and the file is read as before.
  std::ofstream(path("no-end.png"), std::ios::binary) << whole.substr(0, whole.size() - 12);
  const CliResult r = runDotscreen({"render", path("no-end.png"), "-q", "-o", path("o.png")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(FrameLimits, SolidLayersTakeTheHostsLimit) {
  for (const auto& [size, width, height] :
       {std::tuple{"32767x1", 32767, 1}, std::tuple{"1x32767", 1, 32767}}) {
    SCOPED_TRACE(size);
    const CliResult r =
        runDotscreen({"render", std::string("solid:") + size, "-q", "-o", path("edge.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const frontend::ImageFileReader written(path("edge.png"));
    EXPECT_EQ(written.width(), width);
    EXPECT_EQ(written.height(), height);
  }
  for (const char* size : {"32768x1", "1x32768"}) {
    SCOPED_TRACE(size);
    const CliResult r =
        runDotscreen({"render", std::string("solid:") + size, "-q", "-o", path("over.png")});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("1 to 32767 pixels"), std::string::npos) << r.err;
  }
}

}  // namespace
