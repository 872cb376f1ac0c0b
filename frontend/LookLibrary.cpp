// Listing and finding the built-in looks.
#include "LookLibrary.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

#include "JsonDocument.h"
#include "NearestNames.h"
#include "UserError.h"

namespace frontend {

namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

std::filesystem::path LookLibrary::installedFolder() {
  if (const char* env = std::getenv("DOTSCREEN_LOOKS"); env != nullptr && *env != '\0') return env;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const auto folder = ec ? std::filesystem::path(".") : exe.parent_path();
  return (folder / "../share/dotscreen/looks").lexically_normal();
}

LookLibrary::LookLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder_, ec);
  if (ec) {
    throw failure("cannot read the looks folder '" + folder_.string() + "': " + ec.message() +
                  " (set DOTSCREEN_LOOKS to the folder of the looks)");
  }
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const auto& path = it->path();
    if (path.extension() != ".json" || !it->is_regular_file(ec)) continue;
    const JsonDocument doc = JsonDocument::readFile(path, "look");
    const Json& root = doc.object(doc.root(), "a look");
    const Json* description = JsonDocument::find(root, "description");
    looks_.push_back({path.stem().string(), path,
                      description ? doc.string(*description, "\"description\"") : ""});
  }
  if (ec) throw failure("cannot read the looks folder '" + folder_.string() + "': " + ec.message());
  std::sort(looks_.begin(), looks_.end(),
            [](const Look& a, const Look& b) { return a.name < b.name; });
}

const Look& LookLibrary::find(const std::string& name) const {
  for (const Look& look : looks_)
    if (look.name == name) return look;
  for (const Look& look : looks_)
    if (lower(look.name) == lower(name)) return look;
  std::vector<std::string> names;
  for (const Look& look : looks_) names.push_back(look.name);
  const std::string hint = didYouMean(nearestNames(name, names));
  throw usageError("no look named '" + name + "'" + (hint.empty() ? "" : "; " + hint) +
                   " ('dotscreen looks' lists them)");
}

}  // namespace frontend
