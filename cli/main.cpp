// The dotscreen command: picks the subcommand and reports its errors.
#include <malloc.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "CommandDocs.h"
#include "Commands.h"
#include "DotscreenVersion.h"
#include "FarmCommand.h"
#include "HostError.h"
#include "ParamsCommand.h"
#include "UserError.h"

namespace {

using Subcommand = cli::SubcommandEntry;

const Subcommand kSubcommands[] = {
    {"render", cli::runRenderCommand, "apply the effect to an image, a sequence or a video"},
    {"params", cli::runParamsCommand, "list the effect's parameters (--json for JSON)"},
    {"looks", cli::runLooksCommand, "list the built-in looks that render --look NAME takes"},
    {"demo", cli::runDemoCommand,
     "the built-in picture beside three looks of it, in dotscreen-demo.png"},
    {"info", cli::runInfoCommand, "show a plug-in's property list"},
    {"about", cli::runAboutCommand, "show the effect's About text"},
    {"options", cli::runOptionsCommand, "store or restore the defaults of new instances"},
    {"studio", cli::runStudioCommand, "the effect's controls and a live preview in the browser"},
    {"farm", cli::runFarmCommand, "render on a Slurm cluster as an array job, and follow it"},
};

void printUsage(std::FILE* to) {
  std::fputs("usage: dotscreen [-L JP|EN] <command> [options]\n\ncommands:\n", to);
  for (const Subcommand& s : kSubcommands) std::fprintf(to, "  %-10s %s\n", s.name, s.summary);
  std::fputs(
      "\n-L CODE    the effect's interface language: JP Japanese, another code English\n"
      "--version  the program's version\n"
      "'dotscreen <command> --help' describes a command; 'man dotscreen' all of them.\n"
      "\nexamples:\n"
      "  dotscreen render photo.jpg -o halftone.png --set \"Dot Size=14\"\n"
      "  dotscreen params \"Dot Shape\"\n"
      "  dotscreen render --help\n",
      to);
}

// Not listed: the build runs it to make the manual page and the completion.
int runGenerate(const std::vector<std::string>& args) {
  std::vector<Subcommand> commands(std::begin(kSubcommands), std::end(kSubcommands));
  for (const Subcommand& s : cli::farmSubcommands()) commands.push_back(s);
  return cli::runGenerateCommand(args, commands, cli::kVersion);
}
constexpr Subcommand kGenerate = {"generate", runGenerate, "the manual page or the completion"};

// Runs a subcommand and reports what it throws, the one place errors reach the user:
// "dotscreen <command>: <message>" on stderr and the exit status the error means.
int runReporting(const Subcommand& command, const std::vector<std::string>& args) {
  const auto report = [&](const char* message, int status) {
    std::fprintf(stderr, "dotscreen %s: %s\n", command.name, message);
    return status;
  };
  try {
    return command.run(args);
  } catch (const frontend::UserError& e) {
    return report(e.what(), e.exitCode);
  } catch (const pfhost::HostError& e) {
    return report(e.what(), frontend::kExitFailure);
  } catch (const std::bad_alloc&) {
    return report("out of memory", frontend::kExitFailure);
  } catch (const std::exception& e) {
    return report(e.what(), frontend::kExitFailure);
  }
}

// The length of a leading "-L CODE" or "-LCODE" in words: the effect reads the language from
// the process's command line by itself, so here it is only stepped over.
int languageOptionWords(int argc, char** argv) {
  if (argc < 2) return 0;
  const std::string first = argv[1];
  if (first == "-L" || first == "-l") return 2;
  return first.size() > 2 && (first.starts_with("-L") || first.starts_with("-l")) ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Every job makes and frees a few frame-sized buffers per frame. Kept in the process,
  // freed memory is reused as it is; handed back, the kernel must map and clear it again
  // for the next frame, and those page faults serialise the jobs.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  const int skip = languageOptionWords(argc, argv);
  if (skip == 2 && argc < 3) {
    std::cerr << "dotscreen: -L needs a language code (e.g. -L JP or -L EN)\n";
    return 2;
  }
  argc -= skip;
  argv += skip;
  if (argc < 2) {
    printUsage(stderr);
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    printUsage(stdout);
    return 0;
  }
  if (name == "--version") {
    std::printf("dotscreen %s\n", cli::kVersion);
    return 0;
  }
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (name == kGenerate.name) return runReporting(kGenerate, args);
  for (const Subcommand& s : kSubcommands) {
    if (name == s.name) return runReporting(s, args);
  }
  std::cerr << "dotscreen: unknown command '" << name << "' (commands:";
  for (const Subcommand& s : kSubcommands) std::cerr << " " << s.name;
  std::cerr << "; see 'dotscreen --help')\n";
  return 2;
}
