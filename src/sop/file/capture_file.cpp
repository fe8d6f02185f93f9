/*
 * Converts the capture record between memory and `capture.json`. On the way out, floats are made
 * finite before the text is built, through a chain of overloads that leads from the file down to
 * single numbers; on the way in, the text is parsed and then its format id compared. The functions
 * that build text take their argument by value, so the zeroing does not touch a caller's own copy.
 */
#include "sop/file/capture_file.h"

#include "common/whole_file.h"
#include "sop/file/draft_write.h"

#include <cmath>

namespace vantorix::sop {

namespace {

// The overloads call one another, so each must stand after those it uses: helpers in an unnamed
// namespace are found only when declared earlier.
void make_finite(double& value) {
  if (!std::isfinite(value)) value = 0;
}

void make_finite(Rect& rect) {
  make_finite(rect.x);
  make_finite(rect.y);
  make_finite(rect.width);
  make_finite(rect.height);
}

void make_finite(CaptureShot& shot) {
  make_finite(shot.pixel_ratio);
  make_finite(shot.bounds);
  for (Suggestion& suggestion : shot.suggested_redactions) make_finite(suggestion.rect);
}

void make_finite(CaptureEvent& event) {
  if (event.target && event.target->rect) make_finite(*event.target->rect);
  if (event.point) {
    make_finite(event.point->x);
    make_finite(event.point->y);
  }
  if (event.screenshot) make_finite(*event.screenshot);
}

// A float field added to one of these types needs a call here or in its type's overload, or it
// could be written as null.
void make_finite(SopCaptureFile& file) {
  make_floats_finite(file.events);
  for (auto& [asset_id, lines] : file.ocr) {
    for (OcrLine& line : lines) {
      make_finite(line.rect);
      for (OcrWord& word : line.words) make_finite(word.rect);
    }
  }
  for (CaptureDisplay& display : file.capture.displays) {
    make_finite(display.x);
    make_finite(display.y);
    make_finite(display.width);
    make_finite(display.height);
    make_finite(display.scale);
  }
}

}  // namespace

void make_floats_finite(std::vector<CaptureEvent>& events) {
  for (CaptureEvent& event : events) make_finite(event);
}

std::string capture_file_text(SopCaptureFile file) {
  make_finite(file);
  return json::to_pretty(file);
}

std::string compact_capture_events(std::vector<CaptureEvent> events) {
  make_floats_finite(events);
  return json::to_compact(events);
}

common::Result<void> write_sop_capture(const std::filesystem::path& draft_folder, SopCaptureFile file) {
  return write_file_atomic_mkdir(draft_folder / kCaptureFileName, capture_file_text(std::move(file)));
}

common::Result<SopCaptureFile> parse_sop_capture(std::string_view text) {
  auto file = json::from_text<SopCaptureFile>(text);
  if (!file) return common::AppError::project_data(file.error());
  // "format" is a required key, so text without it, such as {}, has already left with the Project
  // data error; this sentence is for a complete record with another id.
  if (file->format != kCaptureFormat) return common::AppError::message(std::string(kNotAVantorixSop));
  return *std::move(file);
}

common::Result<SopCaptureFile> read_sop_capture(const std::filesystem::path& draft_folder) {
  // A folder named like the file fails at its first read, so it counts as missing too.
  auto text = common::read_whole_file(draft_folder / kCaptureFileName);
  if (!text) return common::AppError::message(std::string(kSopNoLongerExists));
  return parse_sop_capture(*text);
}

}  // namespace vantorix::sop
