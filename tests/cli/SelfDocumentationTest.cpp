// The command explains itself: the examples every --help ends with run as written, --version,
// and the manual page and bash completion made from the same tables as the help.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "CliRunner.h"
#include "JsonDocument.h"
#include "Subprocess.h"

namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The commands 'dotscreen --help' lists.
std::vector<std::string> commandNames() {
  const CliResult r = runDotscreen({"--help"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> names;
  bool inList = false;
  for (const std::string& line : linesOf(r.out)) {
    if (line == "commands:") {
      inList = true;
    } else if (line.empty()) {
      inList = false;
    } else if (inList) {
      names.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
  }
  return names;
}

// The lines after "examples:", which must end the text; none when it does not end so.
std::vector<std::string> examplesOf(const std::string& help) {
  const std::vector<std::string> lines = linesOf(help);
  std::vector<std::string> examples;
  for (std::size_t i = lines.size(); i-- > 0;) {
    if (lines[i] == "examples:") return examples;
    if (!lines[i].starts_with("  ")) return {};
    examples.insert(examples.begin(), lines[i].substr(2));
  }
  return {};
}

// Words as the shell splits them: spaces outside double quotes, quotes removed.
std::vector<std::string> shellWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

CliResult runIn(const std::string& dir, std::vector<std::string> env,
                const std::vector<std::string>& args) {
  std::vector<std::string> prefix = {"/usr/bin/env", "-C", dir,
                                     "XDG_CONFIG_HOME=" + dir + "/config"};
  prefix.insert(prefix.end(), env.begin(), env.end());
  return runDotscreen(args, prefix);
}

// Commands that serve until stopped, or need a cluster: their examples are only parsed.
const std::set<std::string> kServing = {"studio", "farm"};

class SelfDocumentation : public ScratchFolder {
 protected:
  // The files the examples name: a photograph, a three-frame sequence, a clip and the plug-in.
  void makeExampleFiles() {
    ASSERT_TRUE(frontend::Subprocess::available("ffmpeg"))
        << "ffmpeg is needed for the examples' clip (scripts/install-deps.sh)";
    for (const auto& [input, output] : std::vector<std::pair<std::string, std::string>>{
             {"solid:64x48:#FF3060A0", "photo.jpg"}, {"solid:32x24", "shot.####.png"}}) {
      const CliResult r = runDotscreen({"render", input, "-o", path(output), "--frames",
                                        output == "photo.jpg" ? "0" : "1-3", "-q"});
      ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    frontend::Subprocess ffmpeg(
        {"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=32x24:rate=10",
         "-frames:v", "3", "-c:v", "libx264", "-pix_fmt", "yuv420p", "file:" + path("clip.mp4")},
        frontend::Subprocess::Pipe::None);
    ASSERT_EQ(ffmpeg.wait(), 0) << ffmpeg.errorOutput();
    std::filesystem::create_symlink(std::string(DOTSCREEN_BINARY_DIR) + "/lib/libdotscreen.so",
                                    path("libdotscreen.so"));
  }

  // The manual page or the completion as the command makes them now.
  std::string generate(const std::string& what) {
    const CliResult r = runDotscreen({"generate", what});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
  }
};

TEST_F(SelfDocumentation, EveryHelpEndsWithThreeExamplesThatRunAsWritten) {
  makeExampleFiles();
  const std::vector<std::string> commands = commandNames();
  ASSERT_GE(commands.size(), 6u);
  std::vector<std::pair<std::string, std::string>> helps = {{"dotscreen", ""}};
  for (const std::string& c : commands) helps.emplace_back(c, c);
  for (const auto& [what, command] : helps) {
    SCOPED_TRACE(what);
    const CliResult help =
        command.empty() ? runDotscreen({"--help"}) : runDotscreen({command, "--help"});
    ASSERT_EQ(help.exitCode, 0) << help.err;
    const std::vector<std::string> examples = examplesOf(help.out);
    EXPECT_EQ(examples.size(), 3u) << help.out;
    for (const std::string& example : examples) {
      SCOPED_TRACE(example);
      std::vector<std::string> words = shellWords(example);
      std::vector<std::string> env;
      while (!words.empty() && words.front().find('=') != std::string::npos) {
        env.push_back(words.front());
        words.erase(words.begin());
      }
      ASSERT_FALSE(words.empty());
      EXPECT_EQ(words.front(), "dotscreen");
      words.erase(words.begin());
      // A command that serves until it is stopped is only parsed: its words up to --help.
      if (kServing.count(command)) words.push_back("--help");
      const CliResult r = runIn(dir.string(), env, words);
      EXPECT_EQ(r.exitCode, 0) << r.err;
    }
  }
  for (const char* written :
       {"halftone.png", "out.0001.png", "out.0003.png", "dots.mp4", "demo.jpg", "newsprint.jpg"})
    EXPECT_TRUE(std::filesystem::exists(path(written))) << written;
}

TEST_F(SelfDocumentation, VersionIsTheProjectsWithWhatGitSays) {
  const CliResult r = runDotscreen({"--version"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(std::regex_match(
      r.out, std::regex(R"(dotscreen \d+\.\d+\.\d+( \(git [0-9a-f]+(-[0-9a-z-]+)?\))?\n)")))
      << r.out;
}

TEST_F(SelfDocumentation, ManualPageRendersWithEveryCommandOptionAndParameter) {
  const std::string page = generate("man");
  std::ofstream(path("dotscreen.1")) << page;
  for (const char* tool : {"groff", "man"})
    ASSERT_TRUE(frontend::Subprocess::available(tool)) << tool << " is not installed";
  // groff checks the source: any warning is printed on stderr.
  frontend::Subprocess groff({"groff", "-man", "-ww", "-z", path("dotscreen.1")},
                             frontend::Subprocess::Pipe::None);
  EXPECT_EQ(groff.wait(), 0);
  EXPECT_EQ(groff.errorOutput(), "");
  frontend::Subprocess man({"/usr/bin/env", "MANWIDTH=100", "man", "-l", path("dotscreen.1")},
                           frontend::Subprocess::Pipe::FromChild);
  std::string text;
  char buffer[4096];
  for (std::size_t got = 0;;) {
    const bool more = man.readAll(buffer, sizeof buffer, got);
    text.append(buffer, got);
    if (!more) break;
  }
  ASSERT_EQ(man.wait(), 0) << man.errorOutput();
  EXPECT_NE(text.find("dotscreen - halftone dot screens"), std::string::npos) << text;
  for (const std::string& command : commandNames()) {
    SCOPED_TRACE(command);
    std::string title = command;
    for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(text.find("DOTSCREEN " + title), std::string::npos);
    // Every option the help lists, and the examples it ends with.
    const CliResult help = runDotscreen({command, "--help"});
    for (const std::string& line : linesOf(help.out)) {
      const std::size_t start = line.find_first_not_of(' ');
      if (start == 2 && line.compare(2, 2, "--") == 0) {
        const std::string option = line.substr(2, line.find_first_of(" ,", 2) - 2);
        EXPECT_NE(text.find(option), std::string::npos) << option;
      }
    }
    // A group's usage is its own; its commands have sections.
    if (help.out.find(" <command>") == std::string::npos) {
      for (const std::string& example : examplesOf(help.out))
        EXPECT_NE(text.find(example), std::string::npos) << example;
    }
  }
  EXPECT_NE(text.find("Dot Distance X (slider; pixels)"), std::string::npos);
  EXPECT_NE(text.find("LOOKS"), std::string::npos);
  EXPECT_NE(text.find("newsprint"), std::string::npos);
  EXPECT_NE(text.find("items: 1 Use Custom Map, 3 Radial, 4 Radial Mirror"), std::string::npos);
}

TEST_F(SelfDocumentation, CompletionOffersCommandsOptionsAndParameterNames) {
  ASSERT_TRUE(frontend::Subprocess::available("bash")) << "bash is not installed";
  std::ofstream(path("dotscreen.bash")) << generate("bash-completion");
  // What the script offers for the words typed so far, one offer per line.
  const auto offers = [&](const std::string& typed) {
    const std::string script = "source '" + path("dotscreen.bash") + "'; COMP_WORDS=(" + typed +
                               "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _dotscreen; "
                               "printf '%s\\n' \"${COMPREPLY[@]}\"";
    frontend::Subprocess bash({"bash", "-c", script}, frontend::Subprocess::Pipe::FromChild);
    std::string out;
    char buffer[4096];
    for (std::size_t got = 0;;) {
      const bool more = bash.readAll(buffer, sizeof buffer, got);
      out.append(buffer, got);
      if (!more) break;
    }
    EXPECT_EQ(bash.wait(), 0) << bash.errorOutput();
    const std::vector<std::string> lines = linesOf(out);
    return std::set<std::string>(lines.begin(), lines.end());
  };
  struct Case {
    const char* typed;
    std::set<std::string> expected;
  };
  const Case cases[] = {
      {"dotscreen re", {"render"}},
      {"dotscreen -L JP par", {"params"}},
      {"dotscreen render --fr", {"--frame", "--frames"}},
      {"dotscreen render in.png --set 'Dot S'", {"Dot\\ Shape=", "Dot\\ Size="}},
      {"dotscreen render --key '\"Blend C'",
       {"Blend\\ Color\\ 1=", "Blend\\ Color\\ 2=", "Blend\\ Color\\ 3="}},
      {"dotscreen render --depth ''", {"8", "16", "32"}},
      {"dotscreen params 'Ratio Si'", {"Ratio\\ Size\\ 1", "Ratio\\ Size\\ 2", "Ratio\\ Size\\ 3"}},
      {"dotscreen options --pr", {"--press", "--preset"}},
      {"dotscreen render in.png --look news", {"newsprint"}},
      {"dotscreen farm ''", {"submit", "status", "wait", "resume", "cancel", "--help"}},
      {"dotscreen farm submit in.png --ch", {"--chunk"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(offers(c.typed), c.expected);
  }
  // Every command and every settable parameter is offered.
  const std::set<std::string> commands = offers("dotscreen ''");
  for (const std::string& command : commandNames()) EXPECT_TRUE(commands.count(command)) << command;
  const std::set<std::string> params = offers("dotscreen render --set ''");
  const CliResult list = runDotscreen({"params", "--json"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  std::size_t settable = 0;
  for (const frontend::Json& e : frontend::Json::parse(list.out)) {
    const std::string kind = e.at("kind").get<std::string>();
    if (kind == "group" || kind == "group end") continue;
    ++settable;
    std::string offer;
    for (const char ch : e.at("name").get<std::string>())
      offer += ch == ' ' ? "\\ " : std::string(1, ch);
    EXPECT_TRUE(params.count(offer + "=")) << offer;
  }
  EXPECT_EQ(params.size(), settable);
}

TEST_F(SelfDocumentation, InstallPutsTheCommandItsLibrariesManualAndCompletionUnderThePrefix) {
  // Under DESTDIR, so that a rule with an absolute destination stays in the scratch folder too.
  const std::string prefix = path("root") + "/usr/local";
  frontend::Subprocess install({"/usr/bin/env", "DESTDIR=" + path("root"), "cmake", "--install",
                                DOTSCREEN_BINARY_DIR, "--prefix", "/usr/local"},
                               frontend::Subprocess::Pipe::None);
  ASSERT_EQ(install.wait(), 0) << install.errorOutput();
  for (const char* file :
       {"bin/dotscreen", "lib/libdotscreen.so", "lib/libpfhost.so", "share/man/man1/dotscreen.1",
        "share/bash-completion/completions/dotscreen"})
    EXPECT_TRUE(std::filesystem::exists(prefix + "/" + file)) << file;
  // The installed command finds its host library and the effect beside itself.
  frontend::Subprocess run(
      {"/usr/bin/env", "-u", "DOTSCREEN_PLUGIN", prefix + "/bin/dotscreen", "params", "Dot Size"},
      frontend::Subprocess::Pipe::FromChild);
  std::string out;
  char buffer[4096];
  for (std::size_t got = 0;;) {
    const bool more = run.readAll(buffer, sizeof buffer, got);
    out.append(buffer, got);
    if (!more) break;
  }
  EXPECT_EQ(run.wait(), 0) << run.errorOutput();
  EXPECT_NE(out.find("what it does"), std::string::npos) << out;
}

}  // namespace
