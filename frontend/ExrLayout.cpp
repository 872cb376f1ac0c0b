// Walking OpenEXR headers: the magic number and a version word, then headers of attributes,
// each a name and a type name ending in a zero byte, a 4-byte little-endian size and the value;
// a zero byte ends a header. Multi-part files hold several headers, the list ended by an empty
// one.
#include "ExrLayout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>

namespace frontend {

namespace {

constexpr std::array<unsigned char, 4> kMagic = {0x76, 0x2F, 0x31, 0x01};
constexpr std::uint32_t kMultiPartFlag = 0x1000;
// Names and type names hold at most 255 characters with long names, 31 without.
constexpr std::size_t kMaxName = 256;

std::uint32_t littleEndian(const unsigned char* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

// The text up to the next zero byte, or nothing when none comes within kMaxName bytes.
std::optional<std::string> readName(std::ifstream& in) {
  std::string name;
  for (char c; in.get(c);) {
    if (c == '\0') return name;
    if (name.size() == kMaxName) return std::nullopt;
    name += c;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ExrLayout> ExrLayout::inspect(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, 8> start{};
  if (!in.read(reinterpret_cast<char*>(start.data()), start.size()) ||
      !std::equal(kMagic.begin(), kMagic.end(), start.begin()))
    return std::nullopt;
  const bool multiPart = (littleEndian(start.data() + 4) & kMultiPartFlag) != 0;
  in.seekg(0, std::ios::end);
  const auto size = static_cast<std::uint64_t>(in.tellg());
  in.seekg(static_cast<std::streamoff>(start.size()));

  ExrLayout layout;
  for (bool firstOfHeader = true;;) {
    const auto at = static_cast<std::uint64_t>(in.tellg());
    const auto name = readName(in);
    if (!name) {
      layout.fault = "the header at byte " + std::to_string(at) + " does not end";
      return layout;
    }
    if (name->empty()) {
      // A header ends; a multi-part file goes on to the next until an empty one.
      if (!multiPart || firstOfHeader) return layout;
      firstOfHeader = true;
      continue;
    }
    unsigned char sizeBytes[4];
    if (!readName(in) || !in.read(reinterpret_cast<char*>(sizeBytes), sizeof sizeBytes)) {
      layout.fault = "attribute '" + *name + "' at byte " + std::to_string(at) + " is cut short";
      return layout;
    }
    const std::uint32_t claimed = littleEndian(sizeBytes);
    const auto value = static_cast<std::uint64_t>(in.tellg());
    if (claimed > size - value) {
      layout.fault = "attribute '" + *name + "' at byte " + std::to_string(at) + " claims " +
                     std::to_string(claimed) + " bytes, the file ends at byte " +
                     std::to_string(size);
      return layout;
    }
    in.seekg(static_cast<std::streamoff>(value + claimed));
    firstOfHeader = false;
  }
}

}  // namespace frontend
