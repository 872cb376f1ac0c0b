// 'dotscreen options' reports a store or a removal only when it happened: folders and files in
// the way, read-only and full file systems fail with the reason; two stores at once lose no
// key; a signal during a store waits for it to finish.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "CliRunner.h"
#include "StoredDefaultsCheck.h"

namespace {

namespace fs = std::filesystem;

// Lines of a whole store: one per key and the section header.
constexpr long kStoredLines = 119;

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

long lineCount(const fs::path& file) {
  const std::string text = readText(file);
  return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

class OptionsStore : public ScratchFolder {
 protected:
  std::string config() const { return path("config"); }
  fs::path tonework() const { return fs::path(config()) / "VELLUM" / "Tonework"; }
  fs::path settingsFile() const { return tonework() / "Dotscreen.ini"; }
  std::vector<std::string> environment() const {
    return {"/usr/bin/env", "XDG_CONFIG_HOME=" + config()};
  }
  CliResult store(const std::string& dotSize) {
    return runDotscreen({"options", "--press", "2001", "--set", "Dot Size=" + dotSize},
                        environment());
  }
  // Everything in the settings folder but the settings file: temporary files left behind.
  std::vector<std::string> strayInTonework() const {
    std::vector<std::string> stray;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(tonework(), ec))
      if (e.path().filename() != "Dotscreen.ini") stray.push_back(e.path().filename());
    return stray;
  }
};

// The command run in a mount namespace of its own, after `setup` (a shell script that may
// mount over the scratch folders), followed by `after`, whose output follows the command's
// after a line "--after--". The mounts go with the namespace.
CliResult runMounted(const std::string& setup, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment, const std::string& after) {
  std::vector<std::string> prefix = environment;
  prefix.push_back("unshare");
  // Without root, a user namespace brings the right to mount.
  prefix.push_back(::geteuid() == 0 ? "-m" : "-rm");
  prefix.insert(prefix.end(), {"sh", "-c",
                               "set -e\n" + setup + "\nset +e\n\"$@\"\nrc=$?\necho --after--\n" +
                                   after + "\nexit $rc",
                               "sh"});
  return runDotscreen(args, prefix);
}

TEST_F(OptionsStore, AStoreThatCouldNotHappenFailsNamingTheFileAndWhy) {
  ASSERT_EQ(store("33").exitCode, 0);
  const std::string stored = readText(settingsFile());
  ASSERT_NE(stored.find("Dot Size=33.0"), std::string::npos) << stored;
  const std::string folder = tonework().string();
  const std::string file = settingsFile().string();
  struct Case {
    const char* what;
    std::string setup;  // shell, in the namespace
    const char* reason;
  };
  const Case cases[] = {
      {"a read-only settings folder",
       "mount --bind '" + folder + "' '" + folder + "'\nmount -o remount,bind,ro '" + folder + "'",
       "read-only file system"},
      {"a full disk",
       "mount -t tmpfs -o size=64k tmpfs '" + folder + "'\ncp '" + path("saved.ini") + "' '" +
           file + "'\nhead -c 1M /dev/zero > '" + folder + "/fill' 2>/dev/null || true",
       "no space left on device"},
  };
  fs::copy_file(settingsFile(), path("saved.ini"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CliResult r = runMounted(c.setup, {"options", "--press", "2001", "--set", "Dot Size=20"},
                                   environment(), "cat '" + file + "'\nls -A '" + folder + "'");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.err.find("cannot store the defaults in '" + file + "': " + c.reason),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find("Stored"), std::string::npos) << r.out;
    // The earlier file as it was, and nothing beside it.
    const std::size_t after = r.out.find("--after--\n");
    ASSERT_NE(after, std::string::npos) << r.out;
    std::string listing = r.out.substr(after + 10);
    EXPECT_TRUE(listing.starts_with(stored)) << listing;
    listing = listing.substr(std::min(listing.size(), stored.size()));
    EXPECT_TRUE(listing == "Dotscreen.ini\n" || listing == "Dotscreen.ini\nfill\n") << listing;
  }
  EXPECT_EQ(readText(settingsFile()), stored);
}

TEST_F(OptionsStore, AFileOrFolderInTheWayFailsNamingIt) {
  const std::string file = settingsFile().string();
  struct Case {
    const char* what;
    const char* press;
    std::function<void()> arrange;
    std::string message;
  };
  const auto vendorIsAFile = [&] {
    fs::create_directories(config());
    std::ofstream(fs::path(config()) / "VELLUM") << "not a folder";
  };
  const Case cases[] = {
      {"Dotscreen.ini a folder", "2001", [&] { fs::create_directories(settingsFile()); },
       "cannot store the defaults in '" + file + "': '" + file + "' is a folder, not a file"},
      {"store, the vendor folder a file", "2001", vendorIsAFile,
       "cannot store the defaults in '" + file + "': '" + config() +
           "/VELLUM' is a file, not a folder"},
      {"restore, the vendor folder a file", "2002", vendorIsAFile,
       "cannot remove the settings file '" + file + "': '" + config() +
           "/VELLUM' is a file, not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(config());
    c.arrange();
    const CliResult r = runDotscreen({"options", "--press", c.press}, environment());
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }

  // A path longer than the effect takes: it keeps no file there.
  const std::string deep = config() + "/" + std::string(200, 'd') + "/" + std::string(40, 'e');
  fs::create_directories(deep);
  const CliResult tooLong =
      runDotscreen({"options", "--press", "2001"}, {"/usr/bin/env", "XDG_CONFIG_HOME=" + deep});
  EXPECT_EQ(tooLong.exitCode, 1);
  EXPECT_NE(tooLong.err.find("/Tonework/Dotscreen.ini': the path is longer than the effect "
                             "accepts (259 characters)"),
            std::string::npos)
      << tooLong.err;

  // Without an application-data folder the effect keeps no file at all.
  const CliResult none = runDotscreen({"options", "--press", "2001"},
                                      {"/usr/bin/env", "-u", "HOME", "-u", "XDG_CONFIG_HOME"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.err.find("the effect keeps no settings file: set HOME or XDG_CONFIG_HOME"),
            std::string::npos)
      << none.err;
}

TEST_F(OptionsStore, AnUnreadableSettingsFileFails) {
  ASSERT_EQ(store("33").exitCode, 0);
  const std::string stored = readText(settingsFile());
  fs::permissions(settingsFile(), fs::perms::none);
  // Root reads any file whatever its mode: the command then runs as another user, who may
  // write the folders but not read the file.
  std::vector<std::string> prefix = environment();
  if (::geteuid() == 0) {
    for (const fs::path& p : {dir, fs::path(config()), fs::path(config()) / "VELLUM", tonework()})
      fs::permissions(p, fs::perms::all);
    prefix.insert(prefix.end(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  const CliResult r = runDotscreen({"options", "--press", "2001", "--set", "Dot Size=20"}, prefix);
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_NE(r.err.find("cannot store the defaults in '" + settingsFile().string() +
                       "': the file cannot be read (permission denied)"),
            std::string::npos)
      << r.err;
  fs::permissions(settingsFile(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(readText(settingsFile()), stored);
  EXPECT_EQ(strayInTonework(), std::vector<std::string>{});
}

TEST_F(OptionsStore, ARemovalThatCouldNotHappenFails) {
  ASSERT_EQ(store("33").exitCode, 0);
  const std::string stored = readText(settingsFile());
  const std::string folder = tonework().string();
  const CliResult r = runMounted(
      "mount --bind '" + folder + "' '" + folder + "'\nmount -o remount,bind,ro '" + folder + "'",
      {"options", "--press", "2002"}, environment(), "");
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_NE(r.err.find("cannot remove the settings file '" + settingsFile().string() +
                       "': read-only file system (it is still there)"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.out.find("Restored"), std::string::npos) << r.out;
  EXPECT_EQ(readText(settingsFile()), stored);

  // With no file to remove, nothing is claimed to be removed.
  ASSERT_EQ(runDotscreen({"options", "--press", "2002"}, environment()).exitCode, 0);
  const CliResult again = runDotscreen({"options", "--press", "2002"}, environment());
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NE(again.out.find("there was no settings file '" + settingsFile().string() + "'"),
            std::string::npos)
      << again.out;
}

// Two stores at once write their keys in turn, so either may end with some of the other's
// values: that one reports what it reads back, and the one that wrote last succeeds.
TEST_F(OptionsStore, TwoStoresAtOnceLoseNoKey) {
  const std::string sizes[] = {"20", "30"};
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove_all(config());
    std::vector<std::unique_ptr<frontend::Subprocess>> runs;
    for (const std::string& size : sizes) {
      std::vector<std::string> argv = environment();
      argv.insert(argv.end(),
                  {dotscreenBinary(), "options", "--press", "2001", "--set", "Dot Size=" + size});
      runs.push_back(
          std::make_unique<frontend::Subprocess>(argv, frontend::Subprocess::Pipe::FromChild));
    }
    int succeeded = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      char buffer[4096];
      for (std::size_t got = 0; runs[i]->readAll(buffer, sizeof buffer, got);) {
      }
      const int code = runs[i]->wait();
      succeeded += code == 0;
      if (code != 0) {
        EXPECT_NE(runs[i]->errorOutput().find("'Dot Size' reads back as " + sizes[1 - i] +
                                              ", not " + sizes[i]),
                  std::string::npos)
            << runs[i]->errorOutput();
      }
    }
    EXPECT_GE(succeeded, 1);
    EXPECT_EQ(lineCount(settingsFile()), kStoredLines) << readText(settingsFile());
    EXPECT_EQ(strayInTonework(), std::vector<std::string>{});
  }
}

// A child whose exit status is seen as it is: exited with a code, or ended by a signal.
struct Child {
  pid_t pid = -1;
  int out = -1;  // its standard output and error
  int in = -1;   // its standard input

  Child(const std::vector<std::string>& args, const std::string& configFolder) {
    int toChild[2];
    int fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      ::dup2(toChild[0], 0);
      ::dup2(fromChild[1], 1);
      ::dup2(fromChild[1], 2);
      ::setenv("XDG_CONFIG_HOME", configFolder.c_str(), 1);
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    in = toChild[1];
    out = fromChild[0];
    ::fcntl(out, F_SETFL, O_NONBLOCK);
  }
  ~Child() {
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  int wait() {
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    return status;
  }
  // What is left in its output once it has ended.
  std::string rest() const {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out, buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
  // Polls `condition` every millisecond for up to two minutes: a sanitizer build on a busy
  // two-core machine takes many seconds to load the effect and reach the store.
  static bool waitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < deadline) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // True while the child waits for a flock held by another process.
  bool waitsForALock() const {
    std::ifstream locks("/proc/locks");
    const std::string waiting = " -> FLOCK  ADVISORY  WRITE " + std::to_string(pid) + " ";
    for (std::string line; std::getline(locks, line);)
      if (line.find(waiting) != std::string::npos) return true;
    return false;
  }
  // True while the child waits in a read of its standard input.
  bool readsItsInput() const {
    std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
    std::string number;
    std::string fd;
    call >> number >> fd;
    return number == std::to_string(SYS_read) && fd == "0x0";
  }
  // True once the child has taken every signal sent to it.
  bool noSignalPending() const {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    bool clear = true;
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("SigPnd:") || line.starts_with("ShdPnd:"))
        clear = clear &&
                line.find_first_not_of("0", line.find_first_not_of(" \t", 7)) == std::string::npos;
    return clear;
  }
};

TEST_F(OptionsStore, ASignalDuringAStoreWaitsForItThenExits130) {
  ASSERT_EQ(store("33").exitCode, 0);
  // Holding the settings file's lock stops the store at its first key, inside the effect.
  const int held = ::open(settingsFile().c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0) << std::strerror(errno);
  ASSERT_EQ(::flock(held, LOCK_EX), 0) << std::strerror(errno);
  Child child({dotscreenBinary(), "options", "--press", "2001", "--set", "Dot Size=20"}, config());
  ASSERT_GT(child.pid, 0);
  ASSERT_TRUE(Child::waitFor([&] { return child.waitsForALock(); }))
      << "the store never waited for the settings file's lock";
  ::kill(child.pid, SIGINT);
  ::kill(child.pid, SIGTERM);
  ASSERT_TRUE(Child::waitFor([&] { return child.noSignalPending(); }));
  ::close(held);

  const int status = child.wait();
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 130);
  const std::string said = child.rest();
  EXPECT_NE(said.find("dotscreen options: interrupted: the store into '" + settingsFile().string() +
                      "' was let finish first"),
            std::string::npos)
      << said;
  // The store went on to its last key: the whole file, the new value, nothing beside it.
  EXPECT_EQ(lineCount(settingsFile()), kStoredLines);
  EXPECT_NE(readText(settingsFile()).find("Dot Size=20.0"), std::string::npos);
  EXPECT_EQ(strayInTonework(), std::vector<std::string>{});
}

TEST_F(OptionsStore, ASignalWhileTheDialogWaitsCancelsIt) {
  Child child({dotscreenBinary(), "options"}, config());
  ASSERT_GT(child.pid, 0);
  std::string shown;
  ASSERT_TRUE(Child::waitFor([&] {
    char buffer[4096];
    const ssize_t n = ::read(child.out, buffer, sizeof buffer);
    if (n > 0) shown.append(buffer, static_cast<std::size_t>(n));
    return shown.find("Choose") != std::string::npos;
  })) << shown;
  // A signal before the read would wait for input instead of cutting the wait short.
  ASSERT_TRUE(Child::waitFor([&] { return child.readsItsInput(); }));
  ::kill(child.pid, SIGINT);
  const int status = child.wait();
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 130);
  const std::string said = child.rest();
  EXPECT_NE(said.find("dotscreen options: interrupted: nothing was changed"), std::string::npos)
      << said;
  EXPECT_FALSE(fs::exists(config()));
}

TEST(StoredDefaultsCheck, ValuesReadBackWithinWhatTheFileKeeps) {
  const auto def = [](PF_ParamType type) {
    PF_ParamDef d{};
    d.param_type = type;
    return d;
  };
  struct Case {
    const char* what;
    PF_ParamDef stored;
    PF_ParamDef readBack;
    bool same;
  };
  std::vector<Case> cases;
  const auto add = [&](const char* what, PF_ParamType type, auto set, bool same) {
    Case c{what, def(type), def(type), same};
    set(c.stored, c.readBack);
    cases.push_back(c);
  };
  add(
      "slider equal", PF_Param_SLIDER,
      [](PF_ParamDef& s, PF_ParamDef& r) {
        s.u.sd.value = 1234;
        r.u.sd.dephault = 1234;
      },
      true);
  add(
      "slider off by one", PF_Param_SLIDER,
      [](PF_ParamDef& s, PF_ParamDef& r) {
        s.u.sd.value = 1234;
        r.u.sd.dephault = 1233;
      },
      false);
  add(
      "float in six decimals and single precision", PF_Param_FLOAT_SLIDER,
      [](PF_ParamDef& s, PF_ParamDef& r) {
        s.u.fs_d.value = 33.123456789;
        r.u.fs_d.dephault = 33.123457f;
      },
      true);
  add(
      "large float in single precision", PF_Param_FLOAT_SLIDER,
      [](PF_ParamDef& s, PF_ParamDef& r) {
        s.u.fs_d.value = 9999.999999;
        r.u.fs_d.dephault = 10000.0f;
      },
      true);
  add(
      "float the built-in default", PF_Param_FLOAT_SLIDER,
      [](PF_ParamDef& s, PF_ParamDef& r) {
        s.u.fs_d.value = 33.0;
        r.u.fs_d.dephault = 10.0f;
      },
      false);
  add(
      "float off in the fifth decimal", PF_Param_FLOAT_SLIDER,
      [](PF_ParamDef& s, PF_ParamDef& r) {
        s.u.fs_d.value = 1.00002;
        r.u.fs_d.dephault = 1.0f;
      },
      false);
  add(
      "angle truncated by one unit", PF_Param_ANGLE,
      [](PF_ParamDef& s, PF_ParamDef& r) {
        s.u.ad.value = -123 * 65536 - 29918;
        r.u.ad.dephault = -123 * 65536 - 29917;
      },
      true);
  add(
      "angle two units off", PF_Param_ANGLE,
      [](PF_ParamDef& s, PF_ParamDef& r) {
        s.u.ad.value = 90 * 65536;
        r.u.ad.dephault = 90 * 65536 + 2;
      },
      false);
  add(
      "checkbox in its low byte", PF_Param_CHECKBOX,
      [](PF_ParamDef& s, PF_ParamDef& r) {
        s.u.bd.value = 1;
        r.u.bd.dephault = 1;
      },
      true);
  add(
      "checkbox off, on read", PF_Param_CHECKBOX,
      [](PF_ParamDef& s, PF_ParamDef& r) {
        s.u.bd.value = 0;
        r.u.bd.dephault = 1;
      },
      false);
  add(
      "popup item", PF_Param_POPUP,
      [](PF_ParamDef& s, PF_ParamDef& r) {
        s.u.pd.value = 3;
        r.u.pd.dephault = 2;
      },
      false);
  add(
      "colour, alpha not kept", PF_Param_COLOR,
      [](PF_ParamDef& s, PF_ParamDef& r) {
        s.u.cd.value = PF_Pixel{10, 20, 30, 40};
        r.u.cd.dephault = PF_Pixel{255, 20, 30, 40};
      },
      true);
  add(
      "colour, blue differs", PF_Param_COLOR,
      [](PF_ParamDef& s, PF_ParamDef& r) {
        s.u.cd.value = PF_Pixel{10, 20, 30, 40};
        r.u.cd.dephault = PF_Pixel{255, 20, 30, 41};
      },
      false);
  add(
      "points are not stored", PF_Param_POINT,
      [](PF_ParamDef& s, PF_ParamDef& r) {
        s.u.td.x_value = 5;
        r.u.td.x_dephault = 50;
      },
      true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto d = frontend::StoredDefaultsCheck::difference({"P", c.stored}, c.readBack);
    EXPECT_EQ(!d.has_value(), c.same) << d.value_or("");
  }
  PF_ParamDef s = def(PF_Param_FLOAT_SLIDER);
  s.u.fs_d.value = 33;
  PF_ParamDef r = def(PF_Param_FLOAT_SLIDER);
  r.u.fs_d.dephault = 10;
  EXPECT_EQ(frontend::StoredDefaultsCheck::difference({"Dot Size", s}, r),
            "'Dot Size' reads back as 10, not 33");
}

}  // namespace
