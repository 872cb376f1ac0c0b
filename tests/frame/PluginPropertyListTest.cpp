#include "resources/PluginPropertyList.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PF_EffectAPI.h"
#include "frame/BaseFilter.h"

using namespace dotscreen::resources;
using namespace dotscreen::frame;

namespace {

// The property list written out by hand, record by record.
constexpr unsigned char kExpected[] = {
    0x01, 0x00,              // reserved
    0x00, 0x00, 0x00, 0x00,  // list version
    0x0C, 0x00, 0x00, 0x00,  // 12 properties
    'M',  'I',  'B',  '8',  'd', 'n', 'i', 'k', 0,   0,   0,   0,   4,   0,   0,   0,  // kind
    'T',  'K',  'F',  'e',  'M', 'I', 'B', '8', 'e', 'm', 'a', 'n', 0,   0,   0,   0,
    12,   0,    0,    0,  // name
    9,    'D',  'o',  't',  's', 'c', 'r', 'e', 'e', 'n', 0,   0,   'M', 'I', 'B', '8',
    'g',  't',  'a',  'c',  0,   0,   0,   0,   8,   0,   0,   0,  // catg
    6,    'V',  'E',  'L',  'L', 'U', 'M', 0,   'M', 'I', 'B', '8', '6', '8', 'x', 'w',
    0,    0,    0,    0,    16,  0,   0,   0,  // wx86
    'E',  'n',  't',  'r',  'y', 'P', 'o', 'i', 'n', 't', 'F', 'u', 'n', 'c', 0,   0,
    'M',  'I',  'B',  '8',  'R', 'V', 'P', 'e', 0,   0,   0,   0,   4,   0,   0,   0,  // ePVR 2.0
    2,    0,    0,    0,    'M', 'I', 'B', '8', 'R', 'V', 'S', 'e', 0,   0,   0,   0,
    4,    0,    0,    0,  // eSVR 12.11
    12,   0,    11,   0,    'M', 'I', 'B', '8', 'R', 'E', 'V', 'e', 0,   0,   0,   0,
    4,    0,    0,    0,  // eVER
    0x03, 0xA6, 0x0A, 0x00, 'M', 'I', 'B', '8', 'F', 'N', 'I', 'e', 0,   0,   0,   0,
    2,    0,    0,    0,  // eINF
    0,    0,    0,    0,    'M', 'I', 'B', '8', 'O', 'L', 'G', 'e', 0,   0,   0,   0,
    4,    0,    0,    0,  // eGLO
    0x62, 0x00, 0x00, 0x06, 'M', 'I', 'B', '8', '2', 'L', 'G', 'e', 0,   0,   0,   0,
    4,    0,    0,    0,  // eGL2
    0x19, 0x14, 0x00, 0x00, 'M', 'I', 'B', '8', 'A', 'N', 'M', 'e', 0,   0,   0,   0,
    20,   0,    0,    0,  // eMNA
    16,   'V',  'E',  'L',  'L', 'U', 'M', ' ', 'D', 'O', 'T', 'S', 'C', 'R', 'E', 'E',
    'N',  0,    0,    0,    'M', 'I', 'B', '8', 'L', 'F', 'e', 'a', 0,   0,   0,   0,
    4,    0,    0,    0,  // aeFL
    0,    0,    0,    0,
};

std::vector<unsigned char> bytesOf(std::span<const unsigned char> span) {
  return {span.begin(), span.end()};
}

// The 32-bit value of the property whose key reads `reversedKey` in the file.
A_u_long longProperty(std::span<const unsigned char> list, const char* reversedKey) {
  for (std::size_t at = 10; at + 16 <= list.size();) {
    A_u_long length;
    std::memcpy(&length, list.data() + at + 12, 4);
    if (std::memcmp(list.data() + at + 4, reversedKey, 4) == 0) {
      A_u_long value;
      std::memcpy(&value, list.data() + at + 16, 4);
      return value;
    }
    at += 16 + (length + 3) / 4 * 4;
  }
  ADD_FAILURE() << "no property " << reversedKey;
  return 0;
}

// The contents of the named section of the running executable.
std::vector<unsigned char> ownSection(const char* name) {
  std::ifstream file("/proc/self/exe", std::ios::binary);
  const std::vector<char> image((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
  if (image.size() < sizeof(Elf64_Ehdr)) return {};
  Elf64_Ehdr header;
  std::memcpy(&header, image.data(), sizeof header);
  auto section = [&](std::size_t i) {
    Elf64_Shdr s;
    std::memcpy(&s, image.data() + header.e_shoff + i * header.e_shentsize, sizeof s);
    return s;
  };
  const Elf64_Shdr names = section(header.e_shstrndx);
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr s = section(i);
    if (std::strcmp(image.data() + names.sh_offset + s.sh_name, name) == 0) {
      const auto* begin = reinterpret_cast<const unsigned char*>(image.data() + s.sh_offset);
      return {begin, begin + s.sh_size};
    }
  }
  return {};
}

TEST(PluginPropertyList, BytesMatchTheWrittenOutTable) {
  EXPECT_EQ(bytesOf(pluginPropertyList()), bytesOf(kExpected));
}

TEST(PluginPropertyList, VersionAndFlagsEqualTheGlobalSetupAnswer) {
  BaseFilter filter;
  PF_InData in{};
  PF_OutData out{};
  ASSERT_EQ(filter.globalSetup(&in, &out, nullptr, nullptr), PF_Err_NONE);
  EXPECT_EQ(out.my_version, 0x000AA603u);
  EXPECT_EQ(out.out_flags, 0x06000062);
  EXPECT_EQ(out.out_flags2, 0x00001419);
  const auto list = pluginPropertyList();
  EXPECT_EQ(longProperty(list, "REVe"), out.my_version);
  EXPECT_EQ(longProperty(list, "OLGe"), static_cast<A_u_long>(out.out_flags));
  EXPECT_EQ(longProperty(list, "2LGe"), static_cast<A_u_long>(out.out_flags2));
}

TEST(PluginPropertyList, LivesInItsOwnSectionOfTheBinary) {
  EXPECT_EQ(ownSection(PF_PIPL_SECTION_NAME), bytesOf(kExpected));
}

}  // namespace
