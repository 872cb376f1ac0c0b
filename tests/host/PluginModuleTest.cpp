// Loading plug-ins: property list decoding and the refusal of files that are no effect.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HostTestPlugins.h"
#include "PropertyList.h"

namespace pfhost {
namespace {

using testing::pluginPath;

TEST(PluginModule, DecodesEveryPropertyOfTheList) {
  const auto module = PluginModule::load(pluginPath("HookEffect"));
  const PluginInfo& info = module->info();
  EXPECT_EQ(info.name, "Hook Effect");
  EXPECT_EQ(info.category, "Tests");
  EXPECT_EQ(info.matchName, "PFHOST HOOK");
  EXPECT_EQ(info.entryPoint, "EntryPointFunc");
  EXPECT_EQ(info.piplMajor, 2);
  EXPECT_EQ(info.piplMinor, 0);
  EXPECT_EQ(info.specMajor, 12);
  EXPECT_EQ(info.specMinor, 11);
  EXPECT_EQ(info.version, PF_VERSION(1, 2, 3, PF_Stage_RELEASE, 4));
  EXPECT_EQ(info.outFlags,
            static_cast<A_u_long>(PF_OutFlag_DEEP_COLOR_AWARE | PF_OutFlag_WIDE_TIME_INPUT));
  EXPECT_EQ(info.outFlags2,
            static_cast<A_u_long>(PF_OutFlag2_SUPPORTS_SMART_RENDER |
                                  PF_OutFlag2_FLOAT_COLOR_AWARE | PF_OutFlag2_I_AM_THREADSAFE));
  EXPECT_NE(module->entryPoint(), nullptr);
  EXPECT_TRUE(std::filesystem::path(module->path()).is_absolute());
}

TEST(PluginModule, RefusesFilesThatAreNoEffect) {
  const std::string notElf = ::testing::TempDir() + "/pfhost_not_elf.so";
  std::ofstream(notElf) << "#!/bin/sh\necho this is no library\n";
  const struct {
    const char* what;
    std::string path;
    const char* message;
  } cases[] = {
      {"missing file", pluginPath("NoSuchEffect"), "cannot be opened"},
      {"text file", notElf, "not an ELF file"},
      {"no property list", pluginPath("NoPiplEffect"), "no '.pipl' section"},
      {"truncated list", pluginPath("TruncatedPiplEffect"), "truncated"},
      {"entry point not exported", pluginPath("MissingEntryEffect"),
       "'Absent', which the library does not export"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_HOST_ERROR(PluginModule::load(c.path), c.message);
  }
}

std::vector<std::uint8_t> header(std::uint8_t count) { return {1, 0, 0, 0, 0, 0, count, 0, 0, 0}; }

void append(std::vector<std::uint8_t>& bytes, const char* key, std::vector<std::uint8_t> data,
            std::uint32_t length) {
  const std::uint8_t vendorAndKey[8] = {'M',
                                        'I',
                                        'B',
                                        '8',
                                        std::uint8_t(key[3]),
                                        std::uint8_t(key[2]),
                                        std::uint8_t(key[1]),
                                        std::uint8_t(key[0])};
  bytes.insert(bytes.end(), vendorAndKey, vendorAndKey + 8);
  for (std::uint32_t word : {0u, length})
    for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(word >> (8 * i)));
  bytes.insert(bytes.end(), data.begin(), data.end());
}

std::vector<std::uint8_t> minimalList() {
  std::vector<std::uint8_t> bytes = header(3);
  append(bytes, "kind", {'T', 'K', 'F', 'e'}, 4);
  append(bytes, "name", {3, 'A', 'b', 'c'}, 4);
  append(bytes, "wx86", {'E', 'P', 0, 0}, 4);
  return bytes;
}

TEST(PropertyList, RefusesMalformedLists) {
  auto longName = header(3);
  append(longName, "kind", {'T', 'K', 'F', 'e'}, 4);
  append(longName, "name", {9, 'A', 'b', 'c'}, 4);
  append(longName, "wx86", {'E', 'P', 0, 0}, 4);
  auto unterminated = header(3);
  append(unterminated, "kind", {'T', 'K', 'F', 'e'}, 4);
  append(unterminated, "name", {3, 'A', 'b', 'c'}, 4);
  append(unterminated, "wx86", {'E', 'P', 'x', 'y'}, 4);
  auto notEffect = header(3);
  append(notEffect, "kind", {'X', 'X', 'X', 'X'}, 4);
  append(notEffect, "name", {3, 'A', 'b', 'c'}, 4);
  append(notEffect, "wx86", {'E', 'P', 0, 0}, 4);
  auto overlong = minimalList();
  overlong[6] = 4;
  auto hugeLength = header(1);
  append(hugeLength, "name", {3, 'A', 'b', 'c'}, 0xFFFFFFF0u);
  auto noEntry = header(2);
  append(noEntry, "kind", {'T', 'K', 'F', 'e'}, 4);
  append(noEntry, "name", {3, 'A', 'b', 'c'}, 4);
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"shorter than the header", {1, 0, 0}, "truncated header"},
      {"name longer than its record", longName, "text of 'name'"},
      {"entry point without terminator", unterminated, "no terminating zero"},
      {"not an effect", notEffect, "'eFKT'"},
      {"count beyond the records", overlong, "truncated record header"},
      {"data length beyond the list", hugeLength, "truncated record data"},
      {"no entry point", noEntry, "no 'wx86'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_HOST_ERROR(PropertyList::decode(c.bytes, "test.so"), c.message);
  }
  EXPECT_EQ(PropertyList::decode(minimalList(), "test.so").entryPoint, "EP");
}

}  // namespace
}  // namespace pfhost
