/*
 * Works on recognised lines whose boxes are fractions of the image. The label search scales the
 * boxes and the press to points and takes the nearest line that qualifies; the conversion for the
 * capture file scales line and word boxes to pixels. The two do not depend on each other.
 */
#include "sop/recognition/step_text.h"

#include "common/white_space.h"
#include "sop/steps/shot_geometry.h"

#include <algorithm>
#include <cmath>

namespace vantorix::sop {

namespace {

constexpr float kMinimumConfidence = 0.4F;
constexpr std::size_t kMaximumWords = 6;
constexpr double kMaximumDistancePoints = 36;

std::size_t word_count(std::string_view text) {
  std::size_t count = 0;
  bool in_word = false;
  while (!text.empty()) {
    if (const std::size_t space = common::white_space_prefix(text); space > 0) {
      in_word = false;
      text.remove_prefix(space);
      continue;
    }
    // Only the first byte after white space, or at the start, adds to the count; the bytes that
    // follow belong to the same word.
    if (!in_word) ++count;
    in_word = true;
    text.remove_prefix(1);
  }
  return count;
}

platform::Rect in_pixels(const platform::Rect& box, double width, double height) {
  return {round_to_hundredths(box.x * width), round_to_hundredths(box.y * height),
          round_to_hundredths(box.width * width), round_to_hundredths(box.height * height)};
}

}  // namespace

std::optional<std::size_t> find_label_line(std::span<const RecognizedLine> lines, const ClickInImage& click) {
  const double cx = click.relative_x * click.bounds_width;
  const double cy = click.relative_y * click.bounds_height;
  std::optional<std::size_t> best;
  double best_distance = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const RecognizedLine& line = lines[i];
    if (line.confidence < kMinimumConfidence || word_count(line.text) > kMaximumWords) continue;
    const double left = line.box.x * click.bounds_width;
    const double top = line.box.y * click.bounds_height;
    const double right = left + line.box.width * click.bounds_width;
    const double bottom = top + line.box.height * click.bounds_height;
    // The gap along one axis, 0 when the press lies within the box's extent: with left 100 and
    // right 200, a press at 90 gives 10, at 150 gives 0 and at 230 gives 30.
    const double dx = std::max({left - cx, 0.0, cx - right});
    const double dy = std::max({top - cy, 0.0, cy - bottom});
    const double distance = std::sqrt(dx * dx + dy * dy);
    // Negated so that a distance that is not a number is left out as well: each comparison with
    // NaN is false, and `distance > kMaximumDistancePoints` would let it through.
    if (!(distance <= kMaximumDistancePoints)) continue;
    if (!best || distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

std::vector<OcrLine> capture_lines_of(const RecognizedText& text) {
  const double width = text.width.value_or(0);
  const double height = text.height.value_or(0);
  std::vector<OcrLine> lines;
  for (const RecognizedLine& line : text.lines) {
    // Trimming only decides whether the line is blank. The text is kept untrimmed, because the
    // word offsets copied below count from its original start.
    if (common::trim_white_space(line.text).empty()) continue;
    OcrLine out{line.text, in_pixels(line.box, width, height), {}};
    for (const RecognizedWord& word : line.words) {
      out.words.push_back(OcrWord{word.start, word.end, in_pixels(word.box, width, height)});
    }
    lines.push_back(std::move(out));
  }
  return lines;
}

}  // namespace vantorix::sop
