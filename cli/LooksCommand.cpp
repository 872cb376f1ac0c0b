// dotscreen looks: the built-in looks, each with what it does.
#include <algorithm>
#include <cstdio>

#include "Commands.h"
#include "LookLibrary.h"
#include "OptionTable.h"
#include "UserError.h"

namespace cli {

using namespace frontend;

namespace {

constexpr const char* kLooksIntro = R"(usage: dotscreen looks [--files]

Lists the built-in looks with a line on each. 'dotscreen render IN -o OUT --look NAME' renders
one; --preset, --set and --key then change it further.

)";

}  // namespace

int runLooksCommand(const std::vector<std::string>& args) {
  bool files = false;
  OptionTable options("looks", kLooksIntro);
  options
      .flag({"--files"}, "the file of each look instead of its description", [&] { files = true; })
      .examples({"dotscreen looks", "dotscreen looks --files",
                 "dotscreen render photo.jpg -o newsprint.jpg --look newsprint"});
  if (!options.parse(args)) return 0;
  const LookLibrary library = LookLibrary::installed();
  std::size_t width = 0;
  for (const Look& look : library.all()) width = std::max(width, look.name.size());
  for (const Look& look : library.all()) {
    std::printf("%-*s  %s\n", static_cast<int>(width), look.name.c_str(),
                files ? look.file.c_str() : look.description.c_str());
  }
  if (std::fflush(stdout) != 0) throw failure("cannot write the listing to standard output");
  return 0;
}

}  // namespace cli
