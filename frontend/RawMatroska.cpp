// EBML elements with eight-byte sizes throughout: larger by a few bytes, but each size is
// written before its data without looking back.
#include "RawMatroska.h"

#include <initializer_list>

namespace frontend {

namespace {

std::string id(std::initializer_list<unsigned char> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// A size as an eight-byte variable-length integer: the marker 0x01, then seven bytes.
std::string size(std::uint64_t value) {
  std::string out(1, '\x01');
  for (int shift = 48; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
  return out;
}

std::string element(const std::string& elementId, const std::string& data) {
  return elementId + size(data.size()) + data;
}

std::string unsignedElement(const std::string& elementId, std::uint64_t value) {
  std::string data;
  for (int shift = 56; shift >= 0; shift -= 8) data.push_back(static_cast<char>(value >> shift));
  return element(elementId, data);
}

}  // namespace

std::string rawMatroskaHeader(std::int32_t width, std::int32_t height, bool deep) {
  const std::string ebml = element(id({0x1A, 0x45, 0xDF, 0xA3}),
                                   unsignedElement(id({0x42, 0x86}), 1) +       // EBMLVersion
                                       unsignedElement(id({0x42, 0xF7}), 1) +   // EBMLReadVersion
                                       unsignedElement(id({0x42, 0xF2}), 4) +   // EBMLMaxIDLength
                                       unsignedElement(id({0x42, 0xF3}), 8) +   // EBMLMaxSizeLength
                                       element(id({0x42, 0x82}), "matroska") +  // DocType
                                       unsignedElement(id({0x42, 0x87}), 4) +   // DocTypeVersion
                                       unsignedElement(id({0x42, 0x85}), 2));  // DocTypeReadVersion
  // A segment of unknown size: the stream ends where the pipe does.
  const std::string segment =
      id({0x18, 0x53, 0x80, 0x67}) + id({0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  const std::string info = element(id({0x15, 0x49, 0xA9, 0x66}),
                                   unsignedElement(id({0x2A, 0xD7, 0xB1}), 1000));  // 1 us ticks
  // The pixel format by its raw fourcc: RGBA, or 'RBA' 64 for rgba64le.
  const std::string fourcc = deep ? std::string("RBA\x40", 4) : std::string("RGBA");
  const std::string video =
      element(id({0xE0}), unsignedElement(id({0xB0}), width) + unsignedElement(id({0xBA}), height) +
                              element(id({0x2E, 0xB5, 0x24}), fourcc));
  const std::string track =
      element(id({0xAE}), unsignedElement(id({0xD7}), 1) +            // TrackNumber
                              unsignedElement(id({0x73, 0xC5}), 1) +  // TrackUID
                              unsignedElement(id({0x83}), 1) +        // TrackType: video
                              element(id({0x86}), "V_UNCOMPRESSED") + video);
  return ebml + segment + info + element(id({0x16, 0x54, 0xAE, 0x6B}), track);
}

std::string rawMatroskaFrame(std::int64_t microseconds, std::size_t frameBytes) {
  const std::string timestamp =
      unsignedElement(id({0xE7}), static_cast<std::uint64_t>(microseconds < 0 ? 0 : microseconds));
  // Track 1, no offset from the cluster's time, a key frame.
  const std::string blockHeader = id({0x81, 0x00, 0x00, 0x80});
  const std::uint64_t blockSize = blockHeader.size() + frameBytes;
  const std::string block = id({0xA3}) + size(blockSize) + blockHeader;
  return id({0x1F, 0x43, 0xB6, 0x75}) + size(timestamp.size() + block.size() + frameBytes) +
         timestamp + block;
}

}  // namespace frontend
