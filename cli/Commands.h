// The subcommands of dotscreen built in this folder. Each takes the words after its own name,
// prints its errors as "dotscreen <command>: ..." and returns the exit status.
#pragma once

#include <string>
#include <vector>

namespace cli {

int runRenderCommand(const std::vector<std::string>& args);
int runDemoCommand(const std::vector<std::string>& args);
int runInfoCommand(const std::vector<std::string>& args);
int runAboutCommand(const std::vector<std::string>& args);
int runOptionsCommand(const std::vector<std::string>& args);

}  // namespace cli
