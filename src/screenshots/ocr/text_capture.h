#pragma once

#include "common/guarded.h"
#include "common/result.h"
#include "screenshots/files/screenshot_entry.h"
#include "settings/text_recognition_result.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The text capture's pieces that need no window: the outcome, its state, what goes to the
// clipboard and the toast's height. The task that runs them lives with the windows (app/).
namespace vantorix::screenshots {

inline constexpr std::string_view kCopiedText = "text";
inline constexpr std::string_view kCopiedBarcode = "barcode";

using TextCapture = settings::TextCaptureResult;

// Managed state: the outcome of the last text capture, which the toast asks for.
// Thread-safe: behind its guard, held only to replace, copy or clear the outcome.
struct TextCaptureState {
  std::optional<TextCapture> last;
};

// What goes to the clipboard for a recognition: its text when that is not blank (unchanged,
// not trimmed), else the first code's payload, else nothing; with the kind it is.
struct ClipboardContent {
  std::string text;
  std::string_view kind;
};
std::optional<ClipboardContent> clipboard_content(const settings::TextRecognitionResult& result);

// The toast's inner height in points for an outcome: 132 for a copied text, 96 when nothing was
// found, 116 for a failure, 72 otherwise, plus 56 for each code shown (three at most).
double text_toast_height(const TextCapture& outcome);

// Captures the area into a new PNG file at `path`, or fails with the capture's error.
using AreaCapture = std::function<common::Result<void>(const std::filesystem::path& path)>;

// The blocking step of a text capture: captures into the temporary file, reads it back, deletes
// it whatever happened (the screen's text may be secret), then recognises the bytes. The error is
// the capture's, the file error of the read, or the recognition's.
common::Result<settings::TextRecognitionResult> capture_and_recognize_area(
    const AreaCapture& capture, const std::filesystem::path& path,
    const std::function<common::Result<settings::TextRecognitionResult>(std::string_view)>& recognize);

// The temporary picture's path in the screenshot folder: kTextCapturePrefix ("text-capture-", which
// the folder's listing skips), a new random UUID and ".png".
std::filesystem::path text_capture_path(const std::filesystem::path& screenshot_folder);

// Deletes the temporary pictures that a text capture cut short (a crash, a kill) left in the
// screenshot folder. Errors are ignored: a file that stays is tried again at the next start.
void remove_stray_text_captures(const std::filesystem::path& screenshot_folder);

}  // namespace vantorix::screenshots
