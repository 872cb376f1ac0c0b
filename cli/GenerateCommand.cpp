// dotscreen generate: the manual page or the bash completion, made from the commands' own
// option tables and the effect's parameters, so that neither can fall behind the help.
#include <algorithm>
#include <cstdio>

#include "AtomicFile.h"
#include "CommandDocs.h"
#include "EffectSession.h"
#include "LookLibrary.h"
#include "ParamFacts.h"
#include "UserError.h"

namespace cli {

using namespace frontend;

namespace {

constexpr const char* kIntro =
    "usage: dotscreen generate man|bash-completion [-o FILE] [--plugin PATH]\n"
    "\n"
    "Writes dotscreen(1) in roff, or the bash completion script, made from the commands'\n"
    "option tables, the parameters the effect registers and the built-in looks. The build\n"
    "makes both; 'make install' installs them.\n"
    "\n";

std::vector<ParamDoc> paramDocs(const ParamTable& table) {
  std::vector<ParamDoc> docs;
  for (const ParamInfo& p : table.all()) {
    if (!p.settable()) continue;
    const Json facts = paramFacts(p);
    const auto text = [&](const char* key) {
      return facts.at(key).is_string() ? facts.at(key).get<std::string>() : std::string();
    };
    docs.push_back({p.name, text("kind"), text("units"), paramItemsText(facts.at("items")),
                    text("description")});
  }
  return docs;
}

}  // namespace

CommandDoc describeCommand(const SubcommandEntry& command) {
  OptionCapture capture;
  command.run({});
  return {command.name, command.summary, capture.table()};
}

int runGenerateCommand(const std::vector<std::string>& args,
                       const std::vector<SubcommandEntry>& commands, const std::string& version) {
  std::optional<std::string> what;
  std::optional<std::filesystem::path> output;
  std::optional<std::filesystem::path> plugin;
  OptionTable options("generate", kIntro);
  options
      .positional([&](const std::string& w) {
        if (w != "man" && w != "bash-completion")
          throw usageError("cannot generate '" + w + "' (give man or bash-completion)");
        what = w;
      })
      .value({"-o", "--output"}, "FILE", "where to write it (default: standard output)",
             [&](const std::string& v) { output = v; })
      .value({"--plugin"}, "PATH", "the effect to load (default: libdotscreen.so of this build)",
             [&](const std::string& v) { plugin = v; })
      .examples({"dotscreen generate man -o dotscreen.1",
                 "dotscreen generate bash-completion -o dotscreen.bash",
                 "dotscreen generate man --plugin libdotscreen.so -o dotscreen.1"});
  if (!options.parse(args)) return 0;
  if (!what) throw usageError("give man or bash-completion (see 'dotscreen generate --help')");

  CommandSet set;
  set.version = version;
  for (const SubcommandEntry& command : commands) {
    // A group ("farm") is followed by its commands ("farm submit"); it has no table to take.
    const std::string group = std::string(command.name) + " ";
    const bool isGroup = std::any_of(commands.begin(), commands.end(), [&](const auto& c) {
      return std::string(c.name).starts_with(group);
    });
    set.commands.push_back(isGroup ? CommandDoc{command.name, command.summary, std::nullopt}
                                   : describeCommand(command));
  }
  const EffectSession session(locatePlugin(plugin), nullptr);
  set.params = paramDocs(session.table());
  const LookLibrary looks = LookLibrary::installed();
  for (const Look& look : looks.all()) set.looks.push_back({look.name, look.description});
  const std::string text = *what == "man" ? manualPage(set) : bashCompletion(set);
  if (output) {
    AtomicFile::write(*output, text);
  } else if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    throw failure("cannot write to standard output");
  }
  return 0;
}

}  // namespace cli
