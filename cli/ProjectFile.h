// Project files: a saved effect instance (values, keyframes, layers, sequence data) as JSON.
#pragma once

#include <filesystem>
#include <string>

#include "Project.h"

namespace cli {

// The text of a project file, and the project read back from it to the same bits. Parsing
// throws CliError (exit 2) with the file, the line and column and what is accepted there.
std::string formatProject(const pfhost::Project& project);
pfhost::Project parseProject(const std::string& text, const std::string& where);

// The file appears whole or not at all. Reading throws CliError: exit 1 when the file cannot
// be read, 2 when its content is not a project.
void writeProjectFile(const std::filesystem::path& path, const pfhost::Project& project);
pfhost::Project readProjectFile(const std::filesystem::path& path);

}  // namespace cli
