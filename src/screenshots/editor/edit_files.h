#pragma once

#include "common/result.h"
#include "screenshots/saved_screenshot.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The screenshot editor's files beside "<stem>.png": the untouched original "<stem>.original.png"
// (kept from the first edit on, never replaced), the document "<stem>.annotations.json" and the
// rendered picture itself. Every write goes through a temporary file created exclusively beside
// its target, forced to disk and renamed over it, so a crash leaves each file old or new, whole.
// Every function takes a path that check_screenshot_path has answered.
// Thread-safe: each touches only the files of its one screenshot.
namespace vantorix::screenshots {

inline constexpr std::size_t kDocumentLimitBytes = 8'388'608;
inline constexpr std::string_view kAnnotationsTooLarge = "The annotations are too large to keep";

// What the editor opens: the picture to start from and the stored document.
struct ScreenshotEdit {
  // "<stem>.original.png" when it exists, else the screenshot itself; as text.
  std::string original;
  // The stored document text; none when it is missing, unreadable, not UTF-8 or over the limit.
  std::optional<std::string> document;

  friend bool operator==(const ScreenshotEdit&, const ScreenshotEdit&) = default;
};

constexpr auto json_record(json::Tag<ScreenshotEdit>) {
  return json::record<ScreenshotEdit>("ScreenshotEdit", json::required("original", &ScreenshotEdit::original),
                                      json::optional("document", &ScreenshotEdit::document));
}

ScreenshotEdit read_screenshot_edit(const std::filesystem::path& screenshot);

// Keeps the document text as it stands; none deletes the stored one (a missing one is fine).
// Fails with "The annotations are too large to keep" over 8 MiB and "Project data error: {}" for
// text that is not JSON (any JSON value is kept), each leaving the stored document unchanged; or
// with a File error.
common::Result<void> write_screenshot_document(const std::filesystem::path& screenshot,
                                               const std::optional<std::string>& document);

// Writes an edited picture (PNG bytes, checked with read_png_size first) over the screenshot,
// copying the screenshot to its original first when there is none yet, and deletes the share
// record, whose link shows the old picture. Fails with the sentences of read_png_size (nothing
// changed) or a File error (the screenshot unchanged). Answers the new picture's record.
common::Result<SavedScreenshot> write_screenshot_edit(const std::filesystem::path& screenshot, std::string_view png);

}  // namespace vantorix::screenshots
