#pragma once

#include "platform/linux/pixel_area.h"

#include <leptonica/allheaders.h>

#include <optional>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

// Where a page's text lines lie, found by Tesseract's layout analysis, so that its lines can be
// read apart from each other (and at once). Thread rule: the engine's (one thread at a time).
namespace vantorix::platform::linux {

// Lines read alone get this margin around their boxes: the recogniser cuts each line's picture a
// few pixels wider than its ink, and a line cut to its ink alone reads differently.
inline constexpr int kLineMargin = 4;

// The text lines of `picture` in reading order, in its pixels from its top-left corner, each box with kLineMargin
// around it (within the picture), or none when the lines cannot be cut apart: the margins of two lines overlap, as
// those of a page turned a little or of lines set closer than twice the margin do. No line on the page gives an empty
// list. Leaves the layout in the engine, so that recognising the whole picture next does not analyse it again.
std::optional<std::vector<PixelArea>> separate_text_lines(tesseract::TessBaseAPI& engine, Pix& picture);

}  // namespace vantorix::platform::linux
