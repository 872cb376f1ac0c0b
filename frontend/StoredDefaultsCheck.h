// What the effect's options dialog really did to its settings file, checked from outside:
// the effect reports nothing of its writes and removals.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "PF_Params.h"

namespace frontend {

// Where the effect keeps its stored defaults, worked out by the rule the effect follows: its
// vendor and product folders in the user's application-data folder, $XDG_CONFIG_HOME when
// that is absolute (the XDG rules ignore a relative one), else $HOME/.config. None when
// neither is set, and then the effect keeps no settings file either.
std::optional<std::filesystem::path> storedDefaultsFile();

// One parameter's value as the effect stored it: its definition at the time of the store.
struct StoredValue {
  std::string name;
  PF_ParamDef def{};
};

// Made before the dialog runs, it notes the settings file as it was; after the dialog:
//   - stored() checks that the file was rewritten and that the plug-in, loaded afresh as at
//     the next start, reads back the values that were stored;
//   - removed() checks that the file is gone.
// Both throw UserError (exit 1) naming the file and, where it can be found, the reason: a
// folder or file in the way, a file that cannot be read, a read-only or full file system.
class StoredDefaultsCheck {
 public:
  explicit StoredDefaultsCheck(std::filesystem::path settingsFile);

  const std::filesystem::path& file() const { return file_; }
  // Whether the file existed before the dialog.
  bool existedBefore() const { return before_.has_value(); }

  // `readBack` are the parameters as a fresh load of the plug-in registers them (index 0 the
  // input layer), `stored` the values at the same indices.
  void stored(const std::vector<StoredValue>& stored,
              const std::vector<PF_ParamDef>& readBack) const;
  // The first half of stored(): the file was rewritten. For a front end that cannot load the
  // plug-in afresh while its own instance lives.
  void written() const;
  void removed() const;

  // "'Dot Size' reads back as 10, not 33" when the value read back at the next start is not
  // the one stored (within what the file's decimal texts keep), else nothing.
  static std::optional<std::string> difference(const StoredValue& stored,
                                               const PF_ParamDef& readBack);

 private:
  // Why the file could not be written or removed, found by looking at its folders, the file,
  // and a trial write beside it; empty when nothing seen explains it.
  std::string whyUnchangeable() const;
  [[noreturn]] void fail(const std::string& what, const std::string& detail) const;

  std::filesystem::path file_;
  std::optional<struct stat> before_;
};

}  // namespace frontend
