// The per-instance record kept in the host's sequence-data handle, and the four sequence
// commands that make, flatten, restore and dispose it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "PF_EffectAPI.h"

class BaseFilter;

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

  // PF_Cmd_SEQUENCE_SETUP: a fresh record in a new 32-byte handle, stored in out_data.
  static PF_Err setup(PF_InData* in, PF_OutData* out);
  // PF_Cmd_SEQUENCE_SETDOWN: disposes in_data's handle when there is one.
  static PF_Err setdown(PF_InData* in, PF_OutData* out);
  // PF_Cmd_SEQUENCE_FLATTEN: replaces out_data's live handle with a new flat one and
  // disposes the live one, so the host holds only the handle it was given.
  static PF_Err flatten(PF_InData* in, PF_OutData* out);
  // PF_Cmd_SEQUENCE_RESETUP: a live record rebuilt from in_data's flat handle, or a fresh one
  // (the filter's sequenceResetupFresh) when that handle is unusable. The flat handle is
  // disposed once a new live handle has replaced it.
  static PF_Err resetup(BaseFilter& filter, PF_InData* in, PF_OutData* out);
};

static_assert(sizeof(SequenceData) == 32, "the live handle holds 32 bytes");
static_assert(offsetof(SequenceData, distanceModeKnown) == 24);
