// Project files: a saved effect instance (values, keyframes, layers, sequence data) as JSON.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "Project.h"

namespace frontend {

// Checks a value (or a keyframe's) read for a parameter; a UserError it throws is placed at the
// value in the file.
using ProjectValueCheck =
    std::function<void(const pfhost::ProjectParam& param, const pfhost::ParamValue& value)>;

// The text of a project file, and the project read back from it to the same bits. Parsing
// throws UserError (exit 2) with the file, the line and column and what is accepted there.
std::string formatProject(const pfhost::Project& project);
pfhost::Project parseProject(const std::string& text, const std::string& where,
                             const ProjectValueCheck& check = {});

// The file appears whole or not at all. Reading throws UserError: exit 1 when the file cannot
// be read, 2 when its content is not a project.
void writeProjectFile(const std::filesystem::path& path, const pfhost::Project& project);
pfhost::Project readProjectFile(const std::filesystem::path& path,
                                const ProjectValueCheck& check = {});

}  // namespace frontend
