// The plug-in property list an effect library carries: what the host reads before loading it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PF_Types.h"

namespace pfhost {

// The decoded property list. Versions absent from the list read as zero.
struct PluginInfo {
  std::string name;        // "name": shown to the user
  std::string category;    // "catg"
  std::string matchName;   // "eMNA": stable identity in saved projects
  std::string entryPoint;  // "wx86": the exported entry point's name
  A_short piplMajor = 0;   // "ePVR"
  A_short piplMinor = 0;
  A_short specMajor = 0;  // "eSVR": the effect interface version it was built for
  A_short specMinor = 0;
  A_u_long version = 0;    // "eVER", packed as PF_VERSION
  A_u_long outFlags = 0;   // "eGLO"
  A_u_long outFlags2 = 0;  // "eGL2"
};

// Layout: a 16-bit reserved word, a 32-bit list version and a 32-bit count, then records of
// vendor, key (both four-character codes stored byte-reversed, so they read back as
// little-endian words), id, data length and data padded to a multiple of four bytes.
class PropertyList {
 public:
  // Decodes `bytes`; `where` names the file in error messages. Throws HostError when the list
  // is truncated or malformed, is not an effect's ('eFKT'), or lacks its name or entry point.
  static PluginInfo decode(const std::vector<std::uint8_t>& bytes, const std::string& where);
};

}  // namespace pfhost
