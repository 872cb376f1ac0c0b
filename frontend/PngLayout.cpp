// Walking PNG chunks: an 8-byte signature, then chunks of a 4-byte big-endian length, a
// 4-byte type, the data and a 4-byte checksum, the first one the header, the last one IEND.
#include "PngLayout.h"

#include <array>
#include <fstream>

namespace frontend {

namespace {

constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Chunk lengths are limited to 2^31 - 1 bytes.
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu;

std::uint32_t bigEndian(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

bool isChunkType(const unsigned char* p) {
  for (int i = 0; i < 4; ++i) {
    const unsigned char c = p[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

}  // namespace

std::optional<PngLayout> PngLayout::inspect(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, 8> signature{};
  if (!in.read(reinterpret_cast<char*>(signature.data()), signature.size()) ||
      signature != kSignature)
    return std::nullopt;
  in.seekg(0, std::ios::end);
  const auto size = static_cast<std::uint64_t>(in.tellg());

  PngLayout layout;
  const auto cut = [&](const std::string& what) {
    layout.fault = what + ", the file ends at byte " + std::to_string(size);
    return layout;
  };
  bool isFirst = true;
  for (std::uint64_t at = kSignature.size();; isFirst = false) {
    unsigned char head[8 + 13];  // length and type, and the header's data for the first chunk
    if (size - at < 8) return cut("the chunk at byte " + std::to_string(at) + " is cut short");
    in.seekg(static_cast<std::streamoff>(at));
    const std::size_t wanted = isFirst && size - at >= sizeof head ? sizeof head : 8;
    if (!in.read(reinterpret_cast<char*>(head), static_cast<std::streamsize>(wanted)))
      return cut("the chunk at byte " + std::to_string(at) + " cannot be read");
    const std::uint32_t length = bigEndian(head);
    const std::string type(reinterpret_cast<const char*>(head + 4), 4);
    if (!isChunkType(head + 4) || length > kMaxChunkLength) {
      layout.fault = "the bytes at " + std::to_string(at) + " are not a chunk";
      return layout;
    }
    if (isFirst) {
      if (type != "IHDR" || length != 13) {
        layout.fault = "it does not start with a header chunk";
        return layout;
      }
      if (size - at >= sizeof head) {
        layout.width = bigEndian(head + 8);
        layout.height = bigEndian(head + 12);
      }
    }
    const std::uint64_t end = at + 12 + length;
    if (end > size) {
      return cut("chunk " + type + " at byte " + std::to_string(at) + " needs " +
                 std::to_string(12 + std::uint64_t{length}) + " bytes");
    }
    if (type == "IEND") return layout;
    at = end;
    // The end chunk holds no data: a file that stops after whole chunks is left to the decoder,
    // which reads whatever image data they hold.
    if (at == size) return layout;
  }
}

}  // namespace frontend
