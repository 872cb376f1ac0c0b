// Reads one named section of an ELF64 shared library from its file, without loading it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pfhost {

// Returns the bytes of section `name` of the ELF64 little-endian shared library at `path`,
// or nothing when the library has no such section. Throws HostError when the file cannot be
// read, is not an ELF64 little-endian shared library, or its section table is damaged.
std::optional<std::vector<std::uint8_t>> readElfSection(const std::string& path,
                                                        const std::string& name);

}  // namespace pfhost
