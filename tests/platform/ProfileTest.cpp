// The profile-file services on well-formed, edited and malformed files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Profile.h"
#include "support/ScopedTempFolder.h"

using namespace dotscreen::platform;

namespace {

struct ProfileFixture : ::testing::Test {
  void SetUp() override { ASSERT_FALSE(folder.path().empty()); }

  void writeFile(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  std::string readFile() const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string text(const char* section, const char* key, const char* dflt = "<none>") {
    char buffer[256];
    unsigned n = GetPrivateProfileStringA(section, key, dflt, buffer, sizeof buffer, file());
    EXPECT_EQ(n, std::strlen(buffer));
    return buffer;
  }
  int number(const char* section, const char* key, int dflt = -99) {
    return static_cast<int>(GetPrivateProfileIntA(section, key, dflt, file()));
  }
  const char* file() const { return path.c_str(); }
  std::size_t filesInFolder() const {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) n += e.exists();
    return n;
  }

  ScopedTempFolder folder;
  std::string path = folder.path() + "/Test.ini";
};

const char kSample[] =
    "; settings\n"
    "Loose=before any section\n"
    "[Version=1.5]\n"
    "Dot Size=12.5\n"
    "  Spaced Key  =   spaced value  \t\n"
    "Quoted=\"with quotes\"\n"
    "Half=\"open\n"
    "Empty=\n"
    "Dot Size=shadowed\n"
    "no equals sign here\n"
    "\n"
    "[ Other ]\n"
    "Dot Size=3\n"
    "[version=1.5]\n"
    "Later=second section of the same name\n";

}  // namespace

TEST_F(ProfileFixture, StringReadsFindSectionsAndKeysAsWindowsDoes) {
  writeFile(kSample);
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"Version=1.5", "Dot Size", "12.5"},
      {"VERSION=1.5", "dot size", "12.5"},
      {"Version=1.5", "Spaced Key", "spaced value"},
      {"Version=1.5", "  Spaced Key ", "spaced value"},
      {"Version=1.5", "Quoted", "with quotes"},
      {"Version=1.5", "Half", "\"open"},
      {"Version=1.5", "Empty", ""},
      {"Version=1.5", "Loose", "<none>"},
      {"Version=1.5", "Later", "<none>"},  // only the first section of a name is read
      {"Version=1.5", "no equals sign here", "<none>"},
      {"Other", "Dot Size", "3"},
      {"Missing", "Dot Size", "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + " / " + c.key);
    EXPECT_EQ(text(c.section, c.key), c.expected);
  }
}

TEST_F(ProfileFixture, IntegerReadsTakeSignAndLeadingDigits) {
  writeFile(
      "[S]\nplain=42\nneg=-7\nplus=+3\ntail=12abc\nword=abc\nblank=  99  \nempty=\nhex=0x10\n"
      "big=4294967295\nsign=-\n");
  struct Case {
    const char* key;
    int expected;
  };
  const Case cases[] = {{"plain", 42}, {"neg", -7},   {"plus", 3},     {"tail", 12},
                        {"word", 0},   {"blank", 99}, {"empty", 0},    {"hex", 0},
                        {"big", -1},   {"sign", 0},   {"missing", -99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(number("S", c.key), c.expected);
  }
  EXPECT_EQ(number("T", "plain"), -99);
}

TEST_F(ProfileFixture, MissingFileAndNullArgumentsGiveTheFallback) {
  EXPECT_EQ(number("S", "k", 17), 17);
  EXPECT_EQ(text("S", "k", "fallback"), "fallback");
  char buffer[8] = "xxxxxxx";
  EXPECT_EQ(GetPrivateProfileStringA("S", "k", nullptr, buffer, sizeof buffer, file()), 0u);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(GetPrivateProfileIntA("S", "k", 5, nullptr), 5u);
  EXPECT_EQ(GetPrivateProfileIntA(nullptr, "k", 6, file()), 6u);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ProfileFixture, StringReadTruncatesToTheBuffer) {
  writeFile("[S]\nk=abcdef\n");
  char buffer[4];
  EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", buffer, sizeof buffer, file()), 3u);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", buffer, 1, file()), 0u);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(GetPrivateProfileStringA("S", "missing", "longfallback", buffer, sizeof buffer, file()),
            3u);
  EXPECT_STREQ(buffer, "lon");
  EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", buffer, 0, file()), 0u);
}

TEST_F(ProfileFixture, WritesCreateReplaceAppendAndRemove) {
  EXPECT_NE(WritePrivateProfileStringA("A", "one", "1", file()), 0);
  EXPECT_EQ(readFile(), "[A]\none=1\n");
  EXPECT_NE(WritePrivateProfileStringA("B", "two", "2", file()), 0);
  EXPECT_NE(WritePrivateProfileStringA("a", "three", "3", file()), 0);
  EXPECT_NE(WritePrivateProfileStringA("A", "ONE", "11", file()), 0);
  EXPECT_EQ(readFile(), "[A]\nONE=11\nthree=3\n[B]\ntwo=2\n");
  EXPECT_NE(WritePrivateProfileStringA("A", "three", nullptr, file()), 0);
  EXPECT_NE(WritePrivateProfileStringA("A", "absent", nullptr, file()), 0);
  EXPECT_EQ(readFile(), "[A]\nONE=11\n[B]\ntwo=2\n");
  EXPECT_NE(WritePrivateProfileStringA("A", nullptr, nullptr, file()), 0);
  EXPECT_EQ(readFile(), "[B]\ntwo=2\n");
  EXPECT_EQ(text("B", "two"), "2");
  EXPECT_EQ(filesInFolder(), 1u);  // no temporary file left behind
}

TEST_F(ProfileFixture, WritesKeepOtherLinesAndBlankLinesBetweenSections) {
  writeFile("; keep me\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2");
  EXPECT_NE(WritePrivateProfileStringA("A", "z", "3", file()), 0);
  EXPECT_NE(WritePrivateProfileStringA("B", "y", "4", file()), 0);
  EXPECT_EQ(readFile(), "; keep me\r\n[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=4\n");
  EXPECT_EQ(text("A", "z"), "3");
}

TEST_F(ProfileFixture, WritesThatWouldBreakTheFileAreRefused) {
  writeFile("[A]\nx=1\n");
  EXPECT_EQ(WritePrivateProfileStringA("A", "x", "1\n[Evil]", file()), 0);
  EXPECT_EQ(WritePrivateProfileStringA("A", "k=v", "1", file()), 0);
  EXPECT_EQ(WritePrivateProfileStringA("A]", "k", "1", file()), 0);
  EXPECT_EQ(WritePrivateProfileStringA("A", "  ", "1", file()), 0);
  EXPECT_EQ(WritePrivateProfileStringA("A", "[k", "1", file()), 0);
  EXPECT_EQ(WritePrivateProfileStringA(nullptr, "k", "1", file()), 0);
  EXPECT_EQ(WritePrivateProfileStringA("A", "k", "1", nullptr), 0);
  EXPECT_EQ(readFile(), "[A]\nx=1\n");
}

TEST_F(ProfileFixture, FailedWritesLeaveNothingBehind) {
  std::string inMissingFolder = folder.path() + "/no/such/folder/Test.ini";
  EXPECT_EQ(WritePrivateProfileStringA("A", "k", "1", inMissingFolder.c_str()), 0);
  std::filesystem::create_directory(path);  // a folder where the file should be
  EXPECT_EQ(WritePrivateProfileStringA("A", "k", "1", file()), 0);
  EXPECT_EQ(number("A", "k"), -99);
  EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(ProfileFixture, MalformedFilesAreReadWhereWellFormed) {
  std::string bytes = "[A]\nbinary=\x01\x02\xff\xfe\n";
  bytes += std::string("nul=ab\0cd\n", 10);
  bytes += "long=" + std::string(1 << 20, 'x') + "\n";
  bytes += "good=1\n";
  bytes += "[Broken\n";
  bytes += "good=2\n";  // belongs to the broken header, not to [A]
  bytes += "[B]\n";
  bytes += "last=9";  // no final newline
  writeFile(bytes);
  EXPECT_EQ(number("A", "good"), 1);
  EXPECT_EQ(number("B", "last"), 9);
  EXPECT_EQ(text("A", "nul"), "ab");
  EXPECT_EQ(text("A", "binary"), "\x01\x02\xff\xfe");
  EXPECT_EQ(text("A", "long").size(), 255u);
  EXPECT_EQ(text("Broken", "good"), "<none>");
  // An edit keeps every byte of the lines it does not touch.
  EXPECT_NE(WritePrivateProfileStringA("A", "good", "5", file()), 0);
  std::string expected = bytes + "\n";
  expected.replace(expected.find("good=1"), 6, "good=5");
  EXPECT_EQ(readFile(), expected);
}

TEST_F(ProfileFixture, WritingThroughALinkReplacesTheLinkedFile) {
  const std::string target = folder.path() + "/Real.ini";
  std::ofstream(target) << "[A]\nx=1\n";
  std::filesystem::create_symlink(target, path);
  EXPECT_NE(WritePrivateProfileStringA("A", "x", "2", file()), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_EQ(readFile(), "[A]\nx=2\n");
}

// Two processes writing the same keys at once, as two stores of every default do: each write
// is a read-modify-rename of the whole file, so without the lock one process renames away a
// key the other has just added.
TEST_F(ProfileFixture, ConcurrentWritersInTwoProcessesLoseNoKey) {
  constexpr int kKeys = 40;
  constexpr int kRounds = 15;
  const auto writeAll = [&](int writer) {
    int failures = 0;
    for (int k = 0; k < kKeys; ++k) {
      const std::string key = "key" + std::to_string(k);
      const std::string value = std::to_string(writer);
      failures +=
          WritePrivateProfileStringA("Version=1.5", key.c_str(), value.c_str(), file()) == 0;
    }
    return failures;
  };
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::filesystem::remove(path);
    pid_t children[2];
    for (int writer = 0; writer < 2; ++writer) {
      children[writer] = ::fork();
      ASSERT_GE(children[writer], 0) << std::strerror(errno);
      if (children[writer] == 0) ::_exit(std::min(writeAll(writer + 1), 100));
    }
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0) << "failed writes";
    }
    const std::string bytes = readFile();
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), kKeys + 1) << bytes;
    for (int k = 0; k < kKeys; ++k) {
      const std::string value = text("Version=1.5", ("key" + std::to_string(k)).c_str());
      EXPECT_TRUE(value == "1" || value == "2") << "key" << k << " is '" << value << "'";
    }
    EXPECT_EQ(filesInFolder(), 1u);
  }
}

// The file is created for the lock when missing; a write that changes nothing must not leave
// it behind.
TEST_F(ProfileFixture, AMissingFileStaysMissingWhenNothingIsWritten) {
  EXPECT_NE(WritePrivateProfileStringA("A", "absent", nullptr, file()), 0);
  EXPECT_NE(WritePrivateProfileStringA("A", nullptr, nullptr, file()), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(filesInFolder(), 0u);
}
