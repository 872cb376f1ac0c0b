// The property list "PiPL" 16000 through which a host finds the effect and its entry point.
#pragma once

#include <cstddef>
#include <span>

namespace dotscreen::resources {

// The resource's bytes, as the library carries them in its PF_PIPL_SECTION_NAME section:
// a little-endian header (reserved 1, list version 0, property count) and twelve property
// records of vendor "8BIM", key, id 0, length and data padded to 4 bytes, codes written
// byte-reversed.
std::span<const unsigned char> pluginPropertyList();

}  // namespace dotscreen::resources
