// dotscreen params: the effect's parameters in host order.
#pragma once

#include <string>
#include <vector>

namespace cli {

// Takes the words after "params"; prints the list (or --json) on stdout and errors on
// stderr as "dotscreen params: ...". Returns the exit status.
int runParamsCommand(const std::vector<std::string>& args);

}  // namespace cli
