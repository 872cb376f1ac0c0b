// Option tables: the words they take, the mistakes they refuse with a hint, and the help they
// print from the same declarations; and the nearest-name rule behind every "did you mean".
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "NearestNames.h"
#include "OptionTable.h"
#include "UserError.h"

namespace {

// What a small command took from its words.
struct Taken {
  std::vector<std::string> sets;
  std::optional<std::string> output;
  std::vector<std::string> inputs;
  bool quiet = false;
  bool operator==(const Taken&) const = default;
};

cli::OptionTable tableInto(Taken& t, bool positional = true) {
  cli::OptionTable table("try", "usage: dotscreen try [options]\n\n", "Notes after.\n");
  table
      .value({"-o", "--output"}, "FILE", "where it goes",
             [&t](const std::string& v) { t.output = v; })
      .value({"--set"}, "\"NAME=VALUE\"", "a value (repeatable)\nsecond line",
             [&t](const std::string& v) { t.sets.push_back(v); })
      .flag({"-q", "--quiet"}, "no progress line", [&t] { t.quiet = true; });
  if (positional) table.positional([&t](const std::string& v) { t.inputs.push_back(v); });
  return table;
}

TEST(OptionTable, TakesEachSpellingOfAnOption) {
  struct Case {
    const char* what;
    std::vector<std::string> words;
    Taken expected;
  };
  const Case cases[] = {
      {"value as the next word", {"--output", "a.png"}, {{}, "a.png", {}, false}},
      {"value after '='", {"--output=a=b.png"}, {{}, "a=b.png", {}, false}},
      {"empty value after '='", {"--output="}, {{}, "", {}, false}},
      {"short name", {"-o", "a.png"}, {{}, "a.png", {}, false}},
      {"a value that looks like an option", {"--set", "-5"}, {{"-5"}, {}, {}, false}},
      {"repeated, in order", {"--set", "A=1", "--set=B=2"}, {{"A=1", "B=2"}, {}, {}, false}},
      {"flags", {"-q"}, {{}, {}, {}, true}},
      {"words and a lone dash between options",
       {"in.png", "-q", "-", "--output", "o.png"},
       {{}, "o.png", {"in.png", "-"}, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Taken t;
    EXPECT_TRUE(tableInto(t).parse(c.words));
    EXPECT_EQ(t, c.expected);
  }
}

TEST(OptionTable, RefusesMistakesWithAHint) {
  struct Case {
    const char* what;
    std::vector<std::string> words;
    bool positional;
    const char* message;
  };
  const Case cases[] = {
      {"missing value", {"-q", "--set"}, true, "--set needs a value (see 'dotscreen try --help')"},
      {"value for a flag",
       {"--quiet=yes"},
       true,
       "--quiet takes no value (see 'dotscreen try --help')"},
      {"mistyped",
       {"--outptu", "a"},
       true,
       "unknown option '--outptu' (did you mean '--output'? see 'dotscreen try --help')"},
      {"one near name among far ones",
       {"--sets"},
       true,
       "unknown option '--sets' (did you mean '--set'? see 'dotscreen try --help')"},
      {"nothing near",
       {"--completely-different"},
       true,
       "unknown option '--completely-different' (see 'dotscreen try --help')"},
      {"unknown short option", {"-x"}, true, "unknown option '-x' (see 'dotscreen try --help')"},
      {"a word where none is taken",
       {"extra"},
       false,
       "unexpected argument 'extra' (see 'dotscreen try --help')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Taken t;
    try {
      tableInto(t, c.positional).parse(c.words);
      ADD_FAILURE() << "no error";
    } catch (const frontend::UserError& e) {
      EXPECT_EQ(e.exitCode, frontend::kExitUsage);
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(OptionTable, HelpListsEveryOptionAndStopsTheParse) {
  Taken t;
  const cli::OptionTable table = tableInto(t);
  EXPECT_EQ(table.help(),
            "usage: dotscreen try [options]\n\n"
            "  -o, --output FILE   where it goes\n"
            "  --set \"NAME=VALUE\"  a value (repeatable)\n"
            "                      second line\n"
            "  -q, --quiet         no progress line\n"
            "  -h, --help          show this text\n"
            "\nNotes after.\n");
  // The words after --help are neither taken nor refused.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(table.parse({"-q", "--help", "--bogus", "--set"}));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), table.help());
  EXPECT_TRUE(t.quiet);
  EXPECT_FALSE(table.parse({"-h"}));
}

TEST(NearestNames, KeepsTheCloseOnesInOrder) {
  const std::vector<std::string> names = {"Size 1",       "Size 2",   "Size 3",
                                          "Size 4 Ratio", "Dot Size", "Dot Shape"};
  struct Case {
    const char* name;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"Dot Sise", {"Dot Size"}},                  // Shape is three edits farther off
      {"size 5", {"Size 1", "Size 2", "Size 3"}},  // ties in the list's order, three at most
      {"Dot", {}},                                 // nothing within three edits
      {"xyz", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(frontend::nearestNames(c.name, names), c.expected);
  }
  EXPECT_EQ(frontend::didYouMean({}), "");
  EXPECT_EQ(frontend::didYouMean({"a"}), "did you mean 'a'?");
  EXPECT_EQ(frontend::didYouMean({"a", "b", "c"}), "did you mean 'a', 'b' or 'c'?");
}

// Through the built command: a mistyped option of any subcommand gets the nearest name.
TEST(OptionTable, EverySubcommandSuggestsTheNearestOption) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"render", "solid:8x8", "--sav-preset", "x.json"}, "did you mean '--save-preset'?"},
      {{"params", "--jsn"}, "did you mean '--json'?"},
      {{"demo", "--plugn", "x"}, "did you mean '--plugin'?"},
      {{"about", "--shfit"}, "did you mean '--shift'?"},
      {{"options", "--pres", "1"}, "did you mean '--press' or '--preset'?"},
      {{"info", "--hepl"}, "did you mean '--help'?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const CliResult r = runDotscreen(c.args);
    EXPECT_EQ(r.exitCode, frontend::kExitUsage);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

}  // namespace
