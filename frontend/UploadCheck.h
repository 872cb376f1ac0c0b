// Files a user hands a front end over the network (a picture or a clip dropped on a page),
// checked by their content before anything uses them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace frontend {

// The largest upload taken, in bytes: 256 MiB.
inline constexpr std::size_t kMaxUploadBytes = std::size_t{256} << 20;

struct UploadedMedia {
  enum class Kind { Picture, Clip } kind = Kind::Picture;
  std::filesystem::path file;  // where it was kept, named by what it holds
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int64_t frameCount = 1;  // -1 for a clip that does not say
  bool hasAudio = false;
};

// Keeps `bytes` in `folder` as `stem` plus the extension of what they hold, when they are a
// picture OpenImageIO reads or a clip with video that ffprobe finds, whatever the name they
// came with (`name`, for the messages). Refused with UserError (exit 2), nothing kept: more
// than `maxBytes`, nothing at all, neither picture nor clip, more than the host's 32767 pixels a
// side, or a frame that needs more memory to render than the machine has.
UploadedMedia checkUpload(std::string_view bytes, const std::string& name,
                          const std::filesystem::path& folder, const std::string& stem,
                          std::size_t maxBytes = kMaxUploadBytes);

}  // namespace frontend
