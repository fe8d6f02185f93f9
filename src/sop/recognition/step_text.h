#pragma once

#include "common/result.h"
#include "platform/geometry.h"
#include "sop/file/capture_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The text recognised on a step's screenshot, and what the capture makes of it: the label of a
// step whose element has no name, and the lines kept for blur suggestions. Pure functions:
// thread-safe.
namespace vantorix::sop {

// Boxes are fractions of the image, origin at its top-left corner, each within 0..1.
struct RecognizedWord {
  std::uint64_t start = 0;  // UTF-16 code units of the line's text, end excluded
  std::uint64_t end = 0;
  platform::Rect box{};
};

struct RecognizedLine {
  std::string text;
  float confidence = 0;  // 0 to 1
  platform::Rect box{};
  std::vector<RecognizedWord> words{};
};

struct RecognizedText {
  std::vector<RecognizedLine> lines{};   // in the recogniser's order
  std::optional<std::uint32_t> width{};  // of the image in pixels, when known
  std::optional<std::uint32_t> height{};
};

// Recognises the text of an encoded image (a PNG); fails with the recogniser's sentence.
// Blocks; called on the capture's recognition thread.
using TextRecognizer = std::function<common::Result<RecognizedText>(std::span<const std::uint8_t> image)>;

// Writes RGBA pixels (4 × width bytes a row) as a PNG file; fails with "Could not write the
// image: {}". Blocks; called on the capture's encoder thread.
using PngFileWriter = std::function<common::Result<void>(const std::filesystem::path& path, std::uint32_t width,
                                                         std::uint32_t height, std::span<const std::uint8_t> rgba)>;

// Where the press lay in the image's screen area, as fractions of its size, and that area's size.
struct ClickInImage {
  double relative_x = 0;
  double relative_y = 0;
  double bounds_width = 0;  // points
  double bounds_height = 0;
};

// The index of the line that names the press: confident (0.4 or more), at most six words, at most
// 36 points from the press, the nearest winning and the first among equals; none otherwise.
std::optional<std::size_t> find_label_line(std::span<const RecognizedLine> lines, const ClickInImage& click);

// The lines as the capture file keeps them: blank lines left out, boxes in pixels of the image
// (0 when its size is unknown), each number to two decimals.
std::vector<OcrLine> capture_lines_of(const RecognizedText& text);

}  // namespace vantorix::sop
