// dotscreen params: the effect's parameters in host order.
#pragma once

#include <string>
#include <vector>

namespace cli {

// Takes the words after "params" and prints the list (or --json) on stdout. Failures are
// thrown, as by every subcommand (see Commands.h).
int runParamsCommand(const std::vector<std::string>& args);

}  // namespace cli
