// The subcommands of dotscreen built in this folder. Each takes the words after its own name
// and returns the exit status of a success; failures are thrown (UserError, pfhost::HostError)
// and reported by main.
#pragma once

#include <string>
#include <vector>

namespace cli {

int runRenderCommand(const std::vector<std::string>& args);
int runDemoCommand(const std::vector<std::string>& args);
int runLooksCommand(const std::vector<std::string>& args);
int runInfoCommand(const std::vector<std::string>& args);
int runAboutCommand(const std::vector<std::string>& args);
int runOptionsCommand(const std::vector<std::string>& args);
int runStudioCommand(const std::vector<std::string>& args);
int runFarmCommand(const std::vector<std::string>& args);

}  // namespace cli
