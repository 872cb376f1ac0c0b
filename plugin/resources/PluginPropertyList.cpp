// The property list, built at compile time from the effect's identity.
#include "resources/PluginPropertyList.h"

#include <array>
#include <string_view>

#include "resources/PluginIdentity.h"

namespace dotscreen::resources {

namespace {

constexpr std::size_t kPropertyListSize = 290;
constexpr A_long kPropertyCount = 12;

constexpr std::size_t padded(std::size_t length) { return (length + 3) / 4 * 4; }

class PropertyListWriter {
 public:
  constexpr void u16(unsigned value) {
    put(value & 0xFF);
    put((value >> 8) & 0xFF);
  }
  constexpr void u32(A_u_long value) {
    u16(value & 0xFFFF);
    u16(value >> 16);
  }
  // Four characters as the resource compiler stores them on little-endian machines.
  constexpr void code(std::string_view fourChars) {
    for (std::size_t i = 4; i-- > 0;) put(static_cast<unsigned char>(fourChars[i]));
  }
  constexpr void header(std::string_view key, std::size_t length) {
    code("8BIM");
    code(key);
    u32(0);
    u32(static_cast<A_u_long>(length));
    dataStart = at;
  }
  constexpr void padTo4() {
    while ((at - dataStart) % 4 != 0) put(0);
  }

  constexpr void codeProperty(std::string_view key, std::string_view value) {
    header(key, 4);
    code(value);
  }
  // A Pascal string; the length counts the padding.
  constexpr void pascalProperty(std::string_view key, std::string_view text) {
    header(key, padded(1 + text.size()));
    put(static_cast<unsigned char>(text.size()));
    for (char c : text) put(static_cast<unsigned char>(c));
    padTo4();
  }
  constexpr void cStringProperty(std::string_view key, std::string_view text) {
    header(key, padded(text.size() + 1));
    for (char c : text) put(static_cast<unsigned char>(c));
    put(0);
    padTo4();
  }
  constexpr void pairProperty(std::string_view key, unsigned first, unsigned second) {
    header(key, 4);
    u16(first);
    u16(second);
  }
  constexpr void longProperty(std::string_view key, A_u_long value) {
    header(key, 4);
    u32(value);
  }
  // A 16-bit value: the length says 2, the data is still padded to 4.
  constexpr void shortProperty(std::string_view key, unsigned value) {
    header(key, 2);
    u16(value);
    padTo4();
  }

  constexpr std::array<unsigned char, kPropertyListSize> finish() const {
    if (at != kPropertyListSize) throw "property list size mismatch";
    return bytes;
  }

 private:
  constexpr void put(unsigned value) {
    if (at >= kPropertyListSize) throw "property list overflow";
    bytes[at++] = static_cast<unsigned char>(value);
  }

  std::array<unsigned char, kPropertyListSize> bytes{};
  std::size_t at = 0;
  std::size_t dataStart = 0;
};

constexpr std::array<unsigned char, kPropertyListSize> makePropertyList() {
  PropertyListWriter w;
  w.u16(1);
  w.u32(0);
  w.u32(kPropertyCount);
  w.codeProperty("kind", "eFKT");
  w.pascalProperty("name", kEffectName);
  w.pascalProperty("catg", kEffectCategory);
  w.cStringProperty("wx86", PF_ENTRY_POINT_NAME);
  w.pairProperty("ePVR", 2, 0);
  w.pairProperty("eSVR", 12, 11);
  w.longProperty("eVER", kPluginVersion);
  w.shortProperty("eINF", 0);
  w.longProperty("eGLO", static_cast<A_u_long>(kGlobalOutFlags));
  w.longProperty("eGL2", static_cast<A_u_long>(kGlobalOutFlags2));
  w.pascalProperty("eMNA", kEffectMatchName);
  w.longProperty("aeFL", 0);
  return w.finish();
}

// Kept in its own section, so that a host reads it from the file without running any code.
__attribute__((section(PF_PIPL_SECTION_NAME),
               used)) constexpr std::array<unsigned char, kPropertyListSize>
    kPropertyList = makePropertyList();

}  // namespace

std::span<const unsigned char> pluginPropertyList() { return kPropertyList; }

}  // namespace dotscreen::resources
