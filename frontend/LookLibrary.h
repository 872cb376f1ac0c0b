// The built-in looks: preset files in a folder installed with the program, one per look, named
// after the file ("newsprint" is newsprint.json), each with a one-line description.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace frontend {

struct Look {
  std::string name;
  std::filesystem::path file;  // what the command loads for it: a preset today
  std::string description;
};

class LookLibrary {
 public:
  // The folder of a build or an installation: $DOTSCREEN_LOOKS when set, else
  // ../share/dotscreen/looks beside the running program (the build tree and PREFIX alike).
  static std::filesystem::path installedFolder();
  static LookLibrary installed() { return LookLibrary(installedFolder()); }

  // Reads every *.json in `folder`, sorted by name. Throws UserError (exit 1) when the folder
  // cannot be read, and the preset reader's error for a look whose description is unreadable.
  explicit LookLibrary(std::filesystem::path folder);

  const std::filesystem::path& folder() const { return folder_; }
  const std::vector<Look>& all() const { return looks_; }
  // The look called `name` (exact, or in another case), else UserError (exit 2) naming the
  // nearest looks and 'dotscreen looks'.
  const Look& find(const std::string& name) const;

 private:
  std::filesystem::path folder_;
  std::vector<Look> looks_;
};

}  // namespace frontend
