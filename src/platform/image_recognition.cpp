/*
 * Finds the box around a stretch of text by uniting the boxes of the pieces it touches.
 */
#include "platform/image_recognition.h"

#include <algorithm>

namespace vantorix::platform {

std::optional<RecognitionRect> TextReading::box_for_range(std::size_t start, std::size_t length) const {
  const std::size_t end = start + length;
  std::optional<RecognitionRect> united;
  for (const ReadingPiece& piece : pieces) {
    // Ranges are half-open: start 3 and length 2 leave out a piece ending at 3 or starting at 5.
    // Empty pieces are skipped.
    if (piece.start >= end || piece.end <= start || piece.start >= piece.end) continue;
    if (!united) {
      united = piece.box;
      continue;
    }
    const double left = std::min(united->x, piece.box.x);
    const double bottom = std::min(united->y, piece.box.y);
    const double right = std::max(united->x + united->width, piece.box.x + piece.box.width);
    const double top = std::max(united->y + united->height, piece.box.y + piece.box.height);
    united = RecognitionRect{left, bottom, right - left, top - bottom};
  }
  return united;
}

}  // namespace vantorix::platform
