// The page's files (studio/web/), compiled into the binary so the studio needs nothing but
// itself at run time.
#pragma once

#include <string_view>

namespace studio {

struct WebAsset {
  std::string_view path;  // "/studio.js"
  std::string_view contentType;
  std::string_view bytes;
};

// The asset served at `path`, or null.
const WebAsset* findWebAsset(std::string_view path);

}  // namespace studio
