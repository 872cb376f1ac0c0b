// Image sequences and videos given as a layer: the layer moves with the frame being rendered,
// as a host hands an effect a clip placed in its composition. Frame n of the render shows the
// sequence's file numbered n (before the first file the first, after a gap or the last file
// the one before), or the video's frame n counting from 0 (past its end the last frame).
#pragma once

#include <memory>
#include <string>

#include "LayerFeed.h"
#include "World.h"

namespace frontend {

// True when `text` names a sequence pattern or a video file rather than a still or a solid.
bool isClipName(const std::string& text);

// The clip `text` names, its frames read at `depth` as they are asked for. Throws UserError
// (exit 1) when the clip cannot be opened.
std::shared_ptr<const pfhost::LayerFeed> openClipLayer(const std::string& text,
                                                       pfhost::Depth depth);

}  // namespace frontend
