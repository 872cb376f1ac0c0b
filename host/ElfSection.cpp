// ELF64 section lookup: the file header, the section header table and the section-name table,
// every offset checked against the file's size before it is used.
#include "ElfSection.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "HostError.h"

namespace pfhost {

namespace {

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
  throw HostError("cannot load plug-in '" + path + "': " + why);
}

bool fits(std::uint64_t offset, std::uint64_t size, std::uint64_t total) {
  return offset <= total && size <= total - offset;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> readElfSection(const std::string& path,
                                                        const std::string& name) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    refuse(path, "the file cannot be opened (give the path of an existing plug-in library)");
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
  const std::uint64_t total = bytes.size();

  Elf64_Ehdr header;
  if (total < sizeof header || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0)
    refuse(path, "not an ELF file (a plug-in is an ELF64 shared library)");
  std::memcpy(&header, bytes.data(), sizeof header);
  if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB)
    refuse(path, "not a 64-bit little-endian ELF file");
  if (header.e_type != ET_DYN) refuse(path, "an ELF file but not a shared library");
  if (header.e_shoff == 0) refuse(path, "the library has no section table");
  if (header.e_shentsize != sizeof(Elf64_Shdr)) refuse(path, "damaged section table (entry size)");

  auto sectionAt = [&](std::uint64_t index) {
    const std::uint64_t offset = header.e_shoff + index * sizeof(Elf64_Shdr);
    if (!fits(offset, sizeof(Elf64_Shdr), total) || offset < header.e_shoff)
      refuse(path, "damaged section table (outside the file)");
    Elf64_Shdr section;
    std::memcpy(&section, bytes.data() + offset, sizeof section);
    return section;
  };

  // Large tables keep their true count and name-table index in section 0.
  std::uint64_t count = header.e_shnum;
  std::uint64_t namesIndex = header.e_shstrndx;
  if (count == 0) count = sectionAt(0).sh_size;
  if (namesIndex == SHN_XINDEX) namesIndex = sectionAt(0).sh_link;
  if (namesIndex >= count) refuse(path, "damaged section table (name table index)");
  if (!fits(header.e_shoff, count * sizeof(Elf64_Shdr), total))
    refuse(path, "damaged section table (outside the file)");

  const Elf64_Shdr names = sectionAt(namesIndex);
  if (names.sh_type == SHT_NOBITS || !fits(names.sh_offset, names.sh_size, total))
    refuse(path, "damaged section-name table");

  for (std::uint64_t i = 0; i < count; ++i) {
    const Elf64_Shdr section = sectionAt(i);
    if (section.sh_name >= names.sh_size) continue;
    const char* sectionName =
        reinterpret_cast<const char*>(bytes.data() + names.sh_offset + section.sh_name);
    const std::size_t room = names.sh_size - section.sh_name;
    if (strnlen(sectionName, room) == room || name != sectionName) continue;
    if (section.sh_type == SHT_NOBITS || !fits(section.sh_offset, section.sh_size, total))
      refuse(path, "section '" + name + "' has no contents in the file");
    const auto* begin = bytes.data() + section.sh_offset;
    return std::vector<std::uint8_t>(begin, begin + section.sh_size);
  }
  return std::nullopt;
}

}  // namespace pfhost
