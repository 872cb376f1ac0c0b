// OpenEXR files whose header attributes claim more bytes than the file holds: refused from the
// sizes alone, before the library makes room for what they claim.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fstream>
#include <iterator>

#include "CliRunner.h"

namespace {

class ExrLayoutFiles : public ScratchFolder {
 protected:
  // The most memory any command run by this test held at once; each test runs in a process of
  // its own under ctest.
  static long peakChildKiB() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
  }
};

constexpr long kOneGiBInKiB = 1L << 20;

TEST_F(ExrLayoutFiles, AttributesBeyondTheEndOfTheFileAreRefusedBeforeTheLibraryReadsThem) {
  ASSERT_EQ(runDotscreen(
                {"render", "solid:8x6:#80FF4020", "--depth", "32", "-q", "-o", path("whole.exr")})
                .exitCode,
            0);
  std::ifstream in(path("whole.exr"), std::ios::binary);
  const std::string whole{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(whole.substr(8, 8), std::string("capDate\0", 8));  // the first attribute
  const std::string total = std::to_string(whole.size());
  // The size of the first attribute is the 4 bytes after "capDate\0string\0".
  std::string huge = whole;
  huge.replace(23, 4, "\x13\x6c\x6f\x6f", 4);  // 1869573139 bytes claimed
  struct Case {
    const char* what;
    std::string bytes;
    std::string detail;
  } cases[] = {
      {"a size of almost 2 GB", huge,
       "attribute 'capDate' at byte 8 claims 1869573139 bytes, the file ends at byte " + total},
      {"cut inside the first attribute's size", whole.substr(0, 25),
       "attribute 'capDate' at byte 8 is cut short"},
      {"cut inside a name", whole.substr(0, 12), "the header at byte 8 does not end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(path("bad.exr"), std::ios::binary | std::ios::trunc) << c.bytes;
    const CliResult r = runDotscreen({"render", path("bad.exr"), "-q", "-o", path("o.png")});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.err, "dotscreen render: cannot read '" + path("bad.exr") +
                         "': the file is truncated or damaged\n  " + c.detail);
    EXPECT_FALSE(std::filesystem::exists(path("o.png")));
  }
  EXPECT_LT(peakChildKiB(), kOneGiBInKiB);
  // The whole file still reads.
  EXPECT_EQ(runDotscreen({"render", path("whole.exr"), "-q", "-o", path("o.png")}).exitCode, 0);
}

}  // namespace
