#include "platform/linux/text_line_layout.h"

#include <tesseract/baseapi.h>
#include <tesseract/pageiterator.h>

#include <algorithm>
#include <memory>

namespace vantorix::platform::linux {
namespace {

bool any_overlap(std::vector<PixelArea> boxes) {
  std::ranges::sort(boxes, {}, &PixelArea::y);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // Sorted by top: only boxes starting above this one's bottom can reach it.
    for (std::size_t j = i + 1; j < boxes.size() && boxes[j].y < boxes[i].y + boxes[i].height; ++j) {
      if (!intersection(boxes[i], boxes[j]).is_empty()) return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::vector<PixelArea>> separate_text_lines(tesseract::TessBaseAPI& engine, Pix& picture) {
  const int width = pixGetWidth(&picture);
  const int height = pixGetHeight(&picture);
  engine.SetPageSegMode(tesseract::PSM_AUTO);
  engine.SetImage(&picture);
  std::vector<PixelArea> lines;
  const std::unique_ptr<tesseract::PageIterator> it{engine.AnalyseLayout()};
  if (!it || it->Empty(tesseract::RIL_TEXTLINE)) return lines;
  do {
    // Pictures, rules and the like carry no text the recogniser would read.
    if (!PTIsTextType(it->BlockType())) continue;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    if (!it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom)) continue;
    left = std::max(0, left - kLineMargin);
    top = std::max(0, top - kLineMargin);
    right = std::min(width, right + kLineMargin);
    bottom = std::min(height, bottom + kLineMargin);
    if (right > left && bottom > top) lines.push_back(PixelArea{left, top, right - left, bottom - top});
  } while (it->Next(tesseract::RIL_TEXTLINE));
  if (any_overlap(lines)) return std::nullopt;
  return lines;
}

}  // namespace vantorix::platform::linux
