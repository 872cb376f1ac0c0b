// Property list decoding, each record bounds-checked against the list's size.
#include "PropertyList.h"

#include <cstring>

#include "HostError.h"

namespace pfhost {

namespace {

class Reader {
 public:
  Reader(const std::vector<std::uint8_t>& data, const std::string& where)
      : bytes(data), file(where) {}

  [[noreturn]] void fail(const std::string& why) const {
    throw HostError("cannot load plug-in '" + file + "': malformed property list: " + why);
  }

  void need(std::size_t offset, std::size_t size, const char* what) const {
    if (offset > bytes.size() || size > bytes.size() - offset)
      fail(std::string("truncated ") + what + " at byte " + std::to_string(offset));
  }

  std::uint32_t u32(std::size_t offset) const {
    need(offset, 4, "word");
    return static_cast<std::uint32_t>(bytes[offset]) | bytes[offset + 1] << 8 |
           bytes[offset + 2] << 16 | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
  }

  A_short s16(std::size_t offset) const {
    need(offset, 2, "word");
    return static_cast<A_short>(bytes[offset] | bytes[offset + 1] << 8);
  }

  std::string pascal(std::size_t offset, std::size_t length, const char* key) const {
    if (length < 1 || bytes[offset] + 1u > length)
      fail(std::string("text of '") + key + "' is longer than its record");
    return std::string(reinterpret_cast<const char*>(&bytes[offset + 1]), bytes[offset]);
  }

  std::string cString(std::size_t offset, std::size_t length, const char* key) const {
    const char* text = reinterpret_cast<const char*>(&bytes[offset]);
    const std::size_t n = strnlen(text, length);
    if (n == length) fail(std::string("text of '") + key + "' has no terminating zero");
    return std::string(text, n);
  }

  const std::vector<std::uint8_t>& bytes;
  const std::string& file;
};

constexpr std::uint32_t fourcc(char a, char b, char c, char d) {
  return static_cast<std::uint32_t>(PF_FOURCC(a, b, c, d));
}

}  // namespace

PluginInfo PropertyList::decode(const std::vector<std::uint8_t>& bytes, const std::string& where) {
  const Reader in(bytes, where);
  in.need(0, 10, "header");
  const std::uint32_t count = in.u32(6);
  PluginInfo info;
  bool isEffect = false;
  bool hasName = false;
  bool hasEntry = false;
  std::size_t at = 10;
  for (std::uint32_t i = 0; i < count; ++i) {
    in.need(at, 16, "record header");
    const std::uint32_t vendor = in.u32(at);
    const std::uint32_t key = in.u32(at + 4);
    const std::uint32_t length = in.u32(at + 12);
    const std::size_t data = at + 16;
    const std::uint64_t padded = (static_cast<std::uint64_t>(length) + 3) & ~std::uint64_t{3};
    in.need(data, padded, "record data");
    at = data + padded;
    // Records of other vendors belong to other hosts: skipped, not refused.
    if (vendor != fourcc('8', 'B', 'I', 'M')) continue;
    auto needLength = [&](std::uint32_t size, const char* name) {
      if (length < size)
        in.fail(std::string("'") + name + "' holds " + std::to_string(length) + " bytes, needs " +
                std::to_string(size));
    };
    switch (key) {
      case fourcc('k', 'i', 'n', 'd'):
        needLength(4, "kind");
        isEffect = in.u32(data) == fourcc('e', 'F', 'K', 'T');
        break;
      case fourcc('n', 'a', 'm', 'e'):
        info.name = in.pascal(data, length, "name");
        hasName = true;
        break;
      case fourcc('c', 'a', 't', 'g'): info.category = in.pascal(data, length, "catg"); break;
      case fourcc('e', 'M', 'N', 'A'): info.matchName = in.pascal(data, length, "eMNA"); break;
      case fourcc('w', 'x', '8', '6'):
        info.entryPoint = in.cString(data, length, "wx86");
        hasEntry = !info.entryPoint.empty();
        break;
      case fourcc('e', 'P', 'V', 'R'):
        needLength(4, "ePVR");
        info.piplMajor = in.s16(data);
        info.piplMinor = in.s16(data + 2);
        break;
      case fourcc('e', 'S', 'V', 'R'):
        needLength(4, "eSVR");
        info.specMajor = in.s16(data);
        info.specMinor = in.s16(data + 2);
        break;
      case fourcc('e', 'V', 'E', 'R'):
        needLength(4, "eVER");
        info.version = in.u32(data);
        break;
      case fourcc('e', 'G', 'L', 'O'):
        needLength(4, "eGLO");
        info.outFlags = in.u32(data);
        break;
      case fourcc('e', 'G', 'L', '2'):
        needLength(4, "eGL2");
        info.outFlags2 = in.u32(data);
        break;
      default: break;
    }
  }
  if (!isEffect) in.fail("no 'kind' record of an effect ('eFKT')");
  if (!hasName) in.fail("no 'name' record");
  if (!hasEntry) in.fail("no 'wx86' record naming the entry point");
  return info;
}

}  // namespace pfhost
