// Owned worlds and the pixel-format tags of the three depths.
#include "World.h"

#include <cstring>
#include <new>
#include <string>

#include "PF_Params.h"

namespace pfhost {

PF_PixelFormat pixelFormatOf(Depth depth) {
  switch (depth) {
    case Depth::Bits16: return PF_PixelFormat_ARGB64;
    case Depth::Bits32: return PF_PixelFormat_ARGB128;
    default: return PF_PixelFormat_ARGB32;
  }
}

std::size_t pixelSizeOf(Depth depth) {
  switch (depth) {
    case Depth::Bits16: return sizeof(PF_Pixel16);
    case Depth::Bits32: return sizeof(PF_PixelFloat);
    default: return sizeof(PF_Pixel);
  }
}

std::optional<Depth> depthOf(PF_PixelFormat format) {
  switch (format) {
    case PF_PixelFormat_ARGB32: return Depth::Bits8;
    case PF_PixelFormat_ARGB64: return Depth::Bits16;
    case PF_PixelFormat_ARGB128: return Depth::Bits32;
    default: return std::nullopt;
  }
}

std::optional<Depth> depthOf(const PF_EffectWorld& world) {
  if (world.host_pixel_format == 0 || world.host_pixel_format == PF_PixelFormat_INVALID)
    return (world.world_flags & PF_WorldFlag_DEEP) ? Depth::Bits16 : Depth::Bits8;
  return depthOf(world.host_pixel_format);
}

namespace {

void checkSize(A_long width, A_long height) {
  if (width < 0 || height < 0)
    throw HostError("cannot make a world of " + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels (sizes are 0 or more)");
}

}  // namespace

World::World(A_long width, A_long height, Depth depth) : World(width, height, depth, true) {}

World::World(A_long width, A_long height, Depth depth, UnsetPixels)
    : World(width, height, depth, false) {}

World::World(A_long width, A_long height, Depth depth, bool cleared) : bits(depth) {
  checkSize(width, height);
  record.width = width;
  record.height = height;
  record.rowbytes = static_cast<A_long>(static_cast<std::size_t>(width) * pixelSizeOf(depth));
  byteCount = static_cast<std::size_t>(record.rowbytes) * static_cast<std::size_t>(height);
  if (byteCount > 0) {
    void* bytes = cleared ? std::calloc(byteCount, 1) : std::malloc(byteCount);
    if (bytes == nullptr) throw std::bad_alloc();
    pixels.reset(static_cast<std::uint8_t*>(bytes));
  }
  bind();
}

World::World(const World& other)
    : World(other.record.width, other.record.height, other.bits, UnsetPixels{}) {
  if (byteCount > 0) std::memcpy(pixels.get(), other.pixels.get(), byteCount);
}

World::World(World&& other) noexcept
    : bits(other.bits),
      pixels(std::move(other.pixels)),
      byteCount(other.byteCount),
      record(other.record) {
  bind();
  other.byteCount = 0;
  other.record.width = other.record.height = other.record.rowbytes = 0;
  other.bind();
}

World& World::operator=(const World& other) {
  if (this != &other) *this = World(other);
  return *this;
}

World& World::operator=(World&& other) noexcept {
  if (this != &other) {
    bits = other.bits;
    pixels = std::move(other.pixels);
    byteCount = other.byteCount;
    record = other.record;
    bind();
    other.byteCount = 0;
    other.record.width = other.record.height = other.record.rowbytes = 0;
    other.bind();
  }
  return *this;
}

World World::copyOf(const PF_EffectWorld& source) {
  const auto depth = depthOf(source);
  if (!depth) throw HostError("cannot copy a world of an unknown pixel format");
  if (source.data == nullptr) return World(source.width, source.height, *depth);
  World copy(source.width, source.height, *depth, UnsetPixels{});
  const std::size_t rowLength = static_cast<std::size_t>(copy.record.rowbytes);
  for (A_long y = 0; y < source.height; ++y)
    std::memcpy(copy.pixels.get() + static_cast<std::size_t>(y) * rowLength,
                static_cast<const std::uint8_t*>(source.data) +
                    static_cast<std::ptrdiff_t>(y) * source.rowbytes,
                rowLength);
  return copy;
}

// The record always describes this object's own pixels, so a copied World never points into
// the one it was copied from.
void World::bind() {
  record.world_flags = PF_WorldFlag_WRITEABLE | (bits == Depth::Bits16 ? PF_WorldFlag_DEEP : 0);
  record.data = pixels.get();
  record.extent_hint = {0, 0, record.width, record.height};
  record.origin_x = record.origin_y = 0;
  record.pix_aspect_ratio = {1, 1};
  record.dephault = PF_LayerDefault_NONE;
  record.platform_ref = nullptr;
  record.host_pixel_format = pixelFormatOf(bits);
}

void World::checkAccess(PF_PixelFormat format, A_long x, A_long y) const {
  checkFormat(format);
  if (x < 0 || y < 0 || x >= record.width || y >= record.height)
    throw HostError("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                    ") is outside the world of " + std::to_string(record.width) + " x " +
                    std::to_string(record.height));
}

void World::checkFormat(PF_PixelFormat format) const {
  if (format != record.host_pixel_format)
    throw HostError("pixel access of the wrong type: the world holds " +
                    std::to_string(static_cast<int>(bits)) + "-bit pixels");
}

void World::checkRow(PF_PixelFormat format, A_long y) const {
  checkFormat(format);
  if (y < 0 || y >= record.height)
    throw HostError("row " + std::to_string(y) + " is outside the world of " +
                    std::to_string(record.width) + " x " + std::to_string(record.height));
}

bool World::operator==(const World& other) const {
  return bits == other.bits && record.width == other.record.width &&
         record.height == other.record.height &&
         (byteCount == 0 || std::memcmp(pixels.get(), other.pixels.get(), byteCount) == 0);
}

}  // namespace pfhost
