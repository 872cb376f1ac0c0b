// SequenceData: the record's live and flat forms.
#include "params/SequenceData.h"

#include <cstring>

namespace dotscreen::params {

namespace {

void putWord(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t getWord(const std::uint8_t* at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | at[i];
  return value;
}

}  // namespace

SequenceData SequenceData::fresh() {
  SequenceData record{};
  record.magic = kMagic;
  record.isFlat = 0;
  record.flatSize = kFlatSize;
  record.version = kVersion;
  return record;
}

std::array<std::uint8_t, SequenceData::kFlatSize> SequenceData::flatten() const {
  std::array<std::uint8_t, kFlatSize> bytes{};
  putWord(&bytes[0], magic);
  putWord(&bytes[4], 1);
  putWord(&bytes[8], version);
  putWord(&bytes[12], flatSize);
  for (std::size_t i = 0; i < sizeof reserved; ++i) bytes[16 + i] = reserved[i];
  return bytes;
}

bool SequenceData::restore(const std::uint8_t* bytes, std::size_t size) {
  *this = fresh();
  if (size < kFlatSize) return false;
  magic = getWord(&bytes[0]);
  isFlat = getWord(&bytes[4]);
  version = getWord(&bytes[8]);
  flatSize = getWord(&bytes[12]);
  std::memcpy(reserved, &bytes[16], sizeof reserved);
  if (magic == kMagic && version == kVersion) {
    isFlat = 0;
    return true;
  }
  *this = fresh();
  return false;
}

bool SequenceData::startsWithMagic(const std::uint8_t* bytes) { return getWord(bytes) == kMagic; }

}  // namespace dotscreen::params
