// The per-instance record kept in the host's sequence-data handle: its live and flat forms.
// The parameter interface keeps its memory in it; the sequence commands own the handle.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace dotscreen::params {

// The live record: the handle's contents while the project is open. The parameter interface
// remembers the "Distance Between" choice in it; that part is never saved.
struct SequenceData {
  static constexpr std::uint32_t kMagic = 0x70736571;  // 'pseq', stored as "qesp"
  static constexpr std::uint32_t kVersion = 1;
  static constexpr std::size_t kFlatSize = 24;

  std::uint32_t magic;
  std::uint32_t isFlat;
  std::uint32_t flatSize;
  std::uint32_t version;
  std::uint8_t reserved[8];
  bool distanceModeKnown;
  std::int32_t distanceMode;  // 1 Dots, 2 Centers

  // magic, not flat, flat size 24, version 1, zeros elsewhere.
  static SequenceData fresh();

  // The flat form saved in projects, little-endian: magic, flat marker 1, version, size (the
  // reverse of the live order), then the reserved bytes.
  std::array<std::uint8_t, kFlatSize> flatten() const;

  // Rebuilds the record from flat bytes. A short buffer, another magic or another version
  // gives a fresh record and false; the remembered choice is never restored.
  bool restore(const std::uint8_t* bytes, std::size_t size);

  // Whether the first four bytes hold the magic, little-endian, as both forms begin.
  static bool startsWithMagic(const std::uint8_t* bytes);
};

static_assert(sizeof(SequenceData) == 32, "the live handle holds 32 bytes");
static_assert(offsetof(SequenceData, distanceModeKnown) == 24);

}  // namespace dotscreen::params
