/*
 * Supports capturing an area just to read its text: it names the temporary picture, captures and
 * recognises it, picks what to copy and sizes the toast. The shared name prefix links
 * text_capture_path with remove_stray_text_captures, which finds leftovers by it.
 */
#include "screenshots/ocr/text_capture.h"

#include "common/random_text.h"
#include "common/whole_file.h"
#include "screenshots/ocr/word_ranges.h"

#include <algorithm>
#include <cstddef>
#include <system_error>

namespace vantorix::screenshots {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMostCodesShown = 3;
constexpr double kCodeRowHeight = 56;
constexpr double kCopiedTextBase = 132;
constexpr double kBase = 72;
constexpr double kNothingFoundExtra = 24;
constexpr double kFailureExtra = 44;

}  // namespace

// Text wins over codes, and of several codes only the first payload is offered. Nothing at all
// means there is nothing to copy.
std::optional<ClipboardContent> clipboard_content(const settings::TextRecognitionResult& result) {
  if (!is_blank(result.text)) return ClipboardContent{result.text, kCopiedText};
  if (!result.barcodes.empty()) return ClipboardContent{result.barcodes.front().payload, kCopiedBarcode};
  return std::nullopt;
}

// A failed capture gives 72 + 44 = 116. Copied text with five codes gives 132 + 3 × 56 = 300, as
// rows stop at three. Nothing found gives 72 + 24 = 96.
double text_toast_height(const TextCapture& outcome) {
  if (!outcome.result) return kBase + kFailureExtra;
  const settings::TextRecognitionResult& result = *outcome.result;
  const double code_rows = kCodeRowHeight * double(std::min(result.barcodes.size(), kMostCodesShown));
  if (!is_blank(result.text)) return (outcome.copied == kCopiedText ? kCopiedTextBase : kBase) + code_rows;
  if (!result.barcodes.empty()) return kBase + code_rows;
  return kBase + kNothingFoundExtra;
}

common::Result<settings::TextRecognitionResult> capture_and_recognize_area(
    const AreaCapture& capture, const fs::path& path,
    const std::function<common::Result<settings::TextRecognitionResult>(std::string_view)>& recognize) {
  auto captured = capture(path);
  // The whole picture is held in memory, so recognition does not need the file. A capture error
  // takes the place of the bytes and is returned after the removal.
  common::Result<std::string> bytes =
      captured ? common::read_whole_file(path) : common::Result<std::string>(captured.error());
  std::error_code ignored;
  // Deleted before recognition starts, on every path: nothing of the screen stays on disk.
  fs::remove(path, ignored);
  if (!bytes) return bytes.error();
  return recognize(*bytes);
}

// The random part keeps captures from sharing a file.
fs::path text_capture_path(const fs::path& screenshot_folder) {
  return screenshot_folder / (std::string(kTextCapturePrefix) + common::random_uuid() + ".png");
}

void remove_stray_text_captures(const fs::path& screenshot_folder) {
  std::error_code error;
  // The error-code forms do not throw for a missing or unreadable folder; an error ends the loop
  // quietly. Failed removals use a separate code, so they do not stop it.
  for (fs::directory_iterator it(screenshot_folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code ignored;
    // Only files of its own kind: a link of that name is not followed, a folder not emptied.
    const bool is_file = it->symlink_status(ignored).type() == fs::file_type::regular;
    if (name.starts_with(kTextCapturePrefix) && is_file) fs::remove(it->path(), ignored);
  }
}

}  // namespace vantorix::screenshots
