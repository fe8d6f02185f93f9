#include "platform/linux/text_line_layout.h"

#include <tesseract/baseapi.h>
#include <tesseract/pageiterator.h>

#include <algorithm>
#include <memory>

namespace vantorix::platform::linux {
namespace {

// A line and the same line with its margin, in the picture's pixels.
struct LineBoxes {
  PixelArea ink;
  PixelArea cut;
};

// Whether a line's cut would take in ink of another line. Margins may overlap each other: the
// page read whole puts the same background into both lines' pictures.
bool cuts_into_other_lines(std::vector<LineBoxes> lines) {
  std::ranges::sort(lines, {}, [](const LineBoxes& line) { return line.cut.y; });
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Sorted by the cuts' tops: only cuts starting above this one's bottom can reach it.
    for (std::size_t j = i + 1; j < lines.size() && lines[j].cut.y < lines[i].cut.y + lines[i].cut.height; ++j) {
      if (!intersection(lines[i].cut, lines[j].ink).is_empty() ||
          !intersection(lines[j].cut, lines[i].ink).is_empty()) {
        return true;
      }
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
  std::vector<LineBoxes> lines;
  const std::unique_ptr<tesseract::PageIterator> it{engine.AnalyseLayout()};
  if (!it || it->Empty(tesseract::RIL_TEXTLINE)) return std::vector<PixelArea>{};
  do {
    // Pictures, rules and the like carry no text the recogniser would read.
    if (!PTIsTextType(it->BlockType())) continue;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    if (!it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom)) continue;
    const PixelArea ink{left, top, right - left, bottom - top};
    const PixelArea cut = intersection(
        PixelArea{left - kLineMargin, top - kLineMargin, ink.width + 2 * kLineMargin, ink.height + 2 * kLineMargin},
        PixelArea{0, 0, width, height});
    if (!cut.is_empty()) lines.push_back(LineBoxes{ink, cut});
  } while (it->Next(tesseract::RIL_TEXTLINE));
  if (cuts_into_other_lines(lines)) return std::nullopt;
  std::vector<PixelArea> cuts;
  for (const LineBoxes& line : lines) cuts.push_back(line.cut);
  return cuts;
}

}  // namespace vantorix::platform::linux
