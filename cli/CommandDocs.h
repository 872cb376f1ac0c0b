// What the manual page and the shell completion are made of: the commands with their option
// tables, the parameters as the effect registers them, and the looks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "OptionTable.h"

namespace cli {

struct CommandDoc {
  std::string name;  // "render"; a command of a group with the group's name first: "farm wait"
  std::string summary;
  std::optional<OptionTable> table;  // none for a group, whose commands come after it
};

struct ParamDoc {
  std::string name;
  std::string kind;         // "slider", "popup", ...
  std::string units;        // may be empty
  std::string items;        // a popup's items as values take them ("1 Circle, 2 Square"), or ""
  std::string description;  // may be empty
};

struct LookDoc {
  std::string name;
  std::string description;
};

struct CommandSet {
  std::string version;
  std::vector<CommandDoc> commands;
  std::vector<ParamDoc> params;  // the settable ones, in host order
  std::vector<LookDoc> looks;
};

// A subcommand as main knows it: its name, its one-line summary and what runs it.
struct SubcommandEntry {
  const char* name;
  int (*run)(const std::vector<std::string>& args);
  const char* summary;
};

// The command's table, taken by running it under an OptionCapture (it does no work then).
CommandDoc describeCommand(const SubcommandEntry& command);

// The roff source of dotscreen(1).
std::string manualPage(const CommandSet& set);

// A bash completion script: command names, each command's options, parameter names after
// --set and --key (and as 'params NAME'), look names after --look, file names elsewhere.
std::string bashCompletion(const CommandSet& set);

// dotscreen generate man|bash-completion [-o FILE] [--plugin PATH]: the two made from the
// commands in `commands`, the effect's parameters and the looks. A command that other names
// extend ("farm" before "farm submit") is a group and is not run.
int runGenerateCommand(const std::vector<std::string>& args,
                       const std::vector<SubcommandEntry>& commands, const std::string& version);

}  // namespace cli
