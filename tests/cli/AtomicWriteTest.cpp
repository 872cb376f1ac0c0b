// Outputs that cannot be written: a full disk, a missing folder and a read-only folder each
// fail with exit 1 and a message naming the target and the reason, and leave the old file
// whole and no temporary file behind.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "AtomicFile.h"
#include "CliRunner.h"
#include "UserError.h"

namespace {

enum class Disk { Full, ReadOnly, MissingFolder };

// A small tmpfs of the test's own inside the scratch folder; the tests run as root.
class UnwritableOutput : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    disk = dir / "disk";
    std::filesystem::create_directories(disk);
    ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k"), 0)
        << "cannot mount a tmpfs for the test (it needs root): " << std::strerror(errno);
    mounted = true;
  }
  void TearDown() override {
    if (mounted) ::umount(disk.c_str());
    ScratchFolder::TearDown();
  }

  // Puts `old` at `name` on the disk, then makes the disk full or read-only.
  void prepare(Disk state, const std::string& name, const std::string& old) {
    std::ofstream(disk / name, std::ios::binary) << old;
    if (state == Disk::Full) {
      std::ofstream fill(disk / "fill", std::ios::binary);
      const std::string block(4096, 'x');
      while (fill.write(block.data(), block.size())) {
      }
    }
    if (state == Disk::ReadOnly) {
      ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k"), 0)
          << std::strerror(errno);
    }
  }

  std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::vector<std::string> diskFiles() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(disk))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path disk;
  bool mounted = false;
};

struct Output {
  const char* what;
  const char* name;
  // The command line that writes `target`.
  std::vector<std::string> (*args)(const std::string& target);
};

const Output kOutputs[] = {
    {"image", "out.png",
     [](const std::string& t) -> std::vector<std::string> {
       return {"render", "solid:300x300", "-q", "-o", t};
     }},
    {"float image", "out.exr",
     [](const std::string& t) -> std::vector<std::string> {
       return {"render", "solid:300x300", "-q", "--depth", "32", "-o", t};
     }},
    {"preset", "look.json",
     [](const std::string& t) -> std::vector<std::string> {
       return {"render", "solid:8x8", "-q", "--set", "Dot Size=5", "--save-preset", t};
     }},
    {"video", "clip.mov",
     [](const std::string& t) -> std::vector<std::string> {
       return {"render", "solid:64x64", "-q", "--frames", "1-3", "-o", t};
     }},
    {"project", "shot.dsproj",
     [](const std::string& t) -> std::vector<std::string> {
       return {"render", "solid:8x8", "-q", "--key", "Dot Size@4=9", "--save-project", t};
     }},
};

struct DiskCase {
  const char* what;
  Disk state;
  const char* reason;
};

const DiskCase kDisks[] = {
    {"full disk", Disk::Full, "No space left on device"},
    {"read-only folder", Disk::ReadOnly, "Read-only file system"},
    {"missing folder", Disk::MissingFolder, "' does not exist"},
};

TEST_F(UnwritableOutput, FailsNamingTheFileAndKeepsTheOldOne) {
  for (const DiskCase& d : kDisks) {
    for (const Output& o : kOutputs) {
      SCOPED_TRACE(std::string(d.what) + ", " + o.what);
      ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT, "size=256k"), 0);
      for (const auto& e : std::filesystem::directory_iterator(disk))
        std::filesystem::remove_all(e.path());
      const std::string old = std::string("the old ") + o.what;
      prepare(d.state, o.name, old);
      const auto before = diskFiles();
      const std::filesystem::path target =
          d.state == Disk::MissingFolder ? disk / "no-such-folder" / o.name : disk / o.name;

      const CliResult r = runDotscreen(o.args(target.string()));
      EXPECT_EQ(r.exitCode, 1) << r.err;
      EXPECT_NE(r.err.find("cannot write '" + target.string() + "': "), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(d.reason), std::string::npos) << r.err;
      EXPECT_EQ(r.err.find(".part-"), std::string::npos) << r.err;  // not the temporary name
      EXPECT_EQ(read(disk / o.name), old);
      EXPECT_EQ(diskFiles(), before);
    }
  }
}

// Images and sequences whose encoded bytes do not fit: PNG and JPEG with no room at all or
// with one page free, so that the first bytes of a frame are written and the rest are not.
// Each fails as a failed write, never as a success or from inside the image library, and
// leaves the earlier frame whole and no empty, cut or temporary file.
TEST_F(UnwritableOutput, ImagesThatDoNotFitFailAndKeepTheOldFrames) {
  struct Case {
    const char* what;
    const char* pattern;  // the output given to the command
    const char* oldName;  // a file of an earlier render at the output's place
    const char* frames;   // --frames, or nothing for a still
    std::uintmax_t freeBytes;
  };
  const Case cases[] = {
      {"PNG still, no room", "out.png", "out.png", nullptr, 0},
      {"PNG still, one page free", "out.png", "out.png", nullptr, 4096},
      {"PNG sequence, no room", "seq.####.png", "seq.0001.png", "1-4", 0},
      {"PNG sequence, one page free", "seq.####.png", "seq.0002.png", "1-4", 4096},
      {"JPEG still, no room", "out.jpg", "out.jpg", nullptr, 0},
      {"JPEG still, one page free", "out.jpg", "out.jpg", nullptr, 4096},
      {"JPEG sequence, no room", "seq.####.jpg", "seq.0003.jpg", "1-4", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT, "size=300k"), 0);
    for (const auto& e : std::filesystem::directory_iterator(disk))
      std::filesystem::remove_all(e.path());
    std::ofstream(disk / c.oldName, std::ios::binary) << "the earlier frame";
    {
      std::ofstream fill(disk / "fill", std::ios::binary);
      const std::string block(4096, 'x');
      while (fill.write(block.data(), block.size())) {
      }
    }
    std::filesystem::resize_file(disk / "fill",
                                 std::filesystem::file_size(disk / "fill") - c.freeBytes);
    const auto before = diskFiles();

    std::vector<std::string> args = {"render", "solid:512x512:#FF808080", "-q", "-o",
                                     (disk / c.pattern).string()};
    if (c.frames != nullptr) args.insert(args.end(), {"--frames", c.frames});
    const CliResult r = runDotscreen(args);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("cannot write '" + disk.string() + "/"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(".part-"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Output file write error"), std::string::npos) << r.err;  // libjpeg's
    EXPECT_EQ(read(disk / c.oldName), "the earlier frame");
    EXPECT_EQ(diskFiles(), before);
  }
}

// A video that runs out of room while it is written, after its first frames went out: the
// encoder fails at the end of the file, which must not pass for a finished video.
TEST_F(UnwritableOutput, VideoThatOutgrowsTheDiskFails) {
  const auto target = disk / "clip.mov";
  std::ofstream(target) << "the old video";
  {
    // Fills the disk but for the room of a spare file.
    std::ofstream(disk / "spare", std::ios::binary) << std::string(48 * 1024, 's');
    std::ofstream fill(disk / "fill", std::ios::binary);
    const std::string block(4096, 'x');
    while (fill.write(block.data(), block.size())) {
    }
  }
  std::filesystem::remove(disk / "spare");
  const CliResult r = runDotscreen({"render", "solid:256x256", "-q", "--frames", "1-120", "--key",
                                    "Global Rotation@1=0", "--key", "Global Rotation@120=300", "-o",
                                    target.string()});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("cannot write '" + target.string() + "': "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(".part-"), std::string::npos) << r.err;
  EXPECT_EQ(read(target), "the old video");
  EXPECT_EQ(diskFiles(), (std::vector<std::string>{"clip.mov", "fill"}));
}

// The one-call forms directly: a producer's failure leaves nothing, a success replaces the
// old file whole.
TEST_F(UnwritableOutput, ProducerFailureLeavesTheOldFile) {
  const auto target = disk / "image.tif";
  std::ofstream(target) << "old";
  EXPECT_THROW(frontend::AtomicFile::write(target,
                                           [](const std::filesystem::path& temp) {
                                             std::ofstream(temp) << "half";
                                             throw frontend::failure("the encoder stopped");
                                           }),
               frontend::UserError);
  EXPECT_EQ(read(target), "old");
  EXPECT_EQ(diskFiles(), std::vector<std::string>{"image.tif"});

  frontend::AtomicFile::write(target, std::string_view("new and longer"));
  EXPECT_EQ(read(target), "new and longer");
  EXPECT_EQ(diskFiles(), std::vector<std::string>{"image.tif"});
}

}  // namespace
