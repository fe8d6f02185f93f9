/*
 * Turns a recogniser's raw findings in an encoded picture into the result the application uses.
 * run_vision_ocr checks the size, calls the recogniser once, then builds lines, barcodes and
 * joined text from its answer. The text is joined from the lines already filtered, so both hold
 * the same content. Boxes pass through to_normalized_box on the way.
 */
#include "screenshots/ocr/run_vision_ocr.h"

#include "screenshots/ocr/normalized_box.h"
#include "screenshots/ocr/word_ranges.h"
#include "screenshots/png_size.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::screenshots {
namespace {

using settings::Barcode;
using settings::TextLine;
using settings::TextWord;

// Asks the reading for a box per word range, passing start and length rather than start and end. A
// word without a usable box is left out, so the result can be shorter than the list of ranges.
std::vector<TextWord> word_boxes(const platform::TextReading& reading) {
  const std::vector<WordRange> ranges = word_ranges(reading.text);
  std::vector<TextWord> words;
  // 64 words still get boxes; 65 give an empty list, not the first 64, and the line itself is
  // kept.
  if (ranges.size() > kMaxWordsWithBoxes) return words;
  for (const WordRange& range : ranges) {
    const auto rect = reading.box_for_range(range.start, range.end - range.start);
    if (!rect) continue;
    const settings::TextBox box = to_normalized_box(*rect);
    // Tested after normalising, which turns a negative or non-finite size into 0, so such boxes
    // are dropped here as well.
    if (box.width > 0 && box.height > 0) words.push_back(TextWord{range.start, range.end, box});
  }
  return words;
}

std::vector<TextLine> text_lines(const std::vector<platform::TextObservation>& observations) {
  std::vector<TextLine> lines;
  for (const platform::TextObservation& observation : observations) {
    // An observation without a candidate has no text to show, so it adds no line.
    if (!observation.top_candidate) continue;
    const platform::TextReading& reading = *observation.top_candidate;
    if (is_blank(reading.text)) continue;
    lines.push_back(
        TextLine{reading.text, reading.confidence, to_normalized_box(observation.box), word_boxes(reading)});
  }
  return lines;
}

std::string without_prefix(const std::string& symbology) {
  const std::string_view prefix = platform::kSymbologyNamePrefix;
  return symbology.starts_with(prefix) ? symbology.substr(prefix.size()) : symbology;
}

std::vector<Barcode> barcodes(const std::vector<platform::CodeObservation>& observations) {
  std::vector<Barcode> kept;
  for (const platform::CodeObservation& code : observations) {
    if (!code.payload || code.payload->empty()) continue;
    // Only payloads are compared: two codes of different symbologies with the same payload leave
    // just the earlier one, with its symbology and box.
    const bool is_repeated =
        std::ranges::any_of(kept, [&](const Barcode& earlier) { return earlier.payload == *code.payload; });
    if (is_repeated) continue;
    kept.push_back(Barcode{*code.payload, without_prefix(code.symbology), to_normalized_box(code.box)});
  }
  return kept;
}

std::string joined_text(const std::vector<TextLine>& lines) {
  std::string text;
  for (const TextLine& line : lines) {
    // Comparing addresses finds the first line even when texts repeat, so "a", "a" becomes "a\na"
    // with no leading line feed.
    if (&line != &lines.front()) text += '\n';
    text += line.text;
  }
  return text;
}

}  // namespace

common::Result<settings::TextRecognitionResult> run_vision_ocr(platform::ImageRecognizer& recognizer,
                                                               std::string_view bytes) {
  if (bytes.empty()) return common::AppError::message(std::string(kImageIsEmpty));
  if (bytes.size() > kMaxRecognitionBytes) return common::AppError::message(std::string(kImageTooLarge));
  const std::span<const std::uint8_t> encoded(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  auto recognition = recognizer.recognize(encoded);
  if (!recognition) {
    // The recogniser can refuse a picture whose byte count passed the check above; both cases give
    // the same message.
    if (recognition.error().failure == platform::RecognitionFailure::TooLarge) {
      return common::AppError::message(std::string(kImageTooLarge));
    }
    return common::AppError::message(std::string(kRecognitionFailedPrefix) + recognition.error().description);
  }
  settings::TextRecognitionResult result;
  result.lines = text_lines(recognition->text);
  result.barcodes = barcodes(recognition->codes);
  result.text = joined_text(result.lines);
  // The size is optional: for bytes that are not a readable PNG, width and height keep their
  // initial values and recognition still succeeds.
  if (auto size = read_png_size(bytes)) {
    result.width = size->width;
    result.height = size->height;
  }
  return result;
}

}  // namespace vantorix::screenshots
