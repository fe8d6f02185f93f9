#include "screenshots/editor/edit_files.h"

#include "common/atomic_file.h"
#include "common/json/json.h"
#include "common/json/utf8.h"
#include "common/whole_file.h"
#include "library/project/path_text.h"
#include "screenshots/files/companion_files.h"
#include "screenshots/files/screenshot_path.h"
#include "screenshots/png_size.h"

#include <system_error>

namespace vantorix::screenshots {
namespace {

namespace fs = std::filesystem;
using common::AppError;
using common::Result;

bool exists_following_links(const fs::path& file) {
  std::error_code error;
  return fs::exists(fs::status(file, error));
}

// Copies the screenshot to its original unless one exists. The copy is written whole before it
// takes the name, and takes it only while nothing is there: an original that appeared meanwhile,
// or a link planted at its name, is never replaced or followed.
Result<void> keep_first_original(const fs::path& screenshot) {
  const fs::path original = screenshot_sidecar_path(screenshot, kOriginalEnding);
  std::error_code error;
  if (fs::exists(fs::symlink_status(original, error))) return {};
  auto captured = common::read_whole_file(screenshot);
  if (!captured) return captured.error();
  auto writer = common::AtomicFileWriter::open(original);
  if (!writer) return writer.error();
  if (auto written = writer->write(*captured); !written) return written.error();
  auto named = writer->commit_as_new(original);
  if (!named) return named.error();
  // False: another writer kept an original first, which is the one to keep.
  return {};
}

}  // namespace

ScreenshotEdit read_screenshot_edit(const fs::path& screenshot) {
  ScreenshotEdit edit;
  const fs::path original = screenshot_sidecar_path(screenshot, kOriginalEnding);
  edit.original = library::path_text(exists_following_links(original) ? original : screenshot);
  // Unreadable, over the limit or not UTF-8: the editor starts from a new document.
  auto text =
      common::read_whole_file_within(screenshot_sidecar_path(screenshot, kAnnotationsEnding), kDocumentLimitBytes);
  if (text && *text && common::json::is_valid_utf8(**text)) edit.document = std::move(**text);
  return edit;
}

Result<void> write_screenshot_document(const fs::path& screenshot, const std::optional<std::string>& document) {
  const fs::path file = screenshot_sidecar_path(screenshot, kAnnotationsEnding);
  if (!document) {
    std::error_code ignored;
    // Gone already is as good as deleted.
    fs::remove(file, ignored);
    return {};
  }
  if (document->size() > kDocumentLimitBytes) return AppError::message(std::string(kAnnotationsTooLarge));
  if (auto parsed = common::json::parse(*document); !parsed) return AppError(parsed.error());
  return common::write_file_atomic(file, *document);
}

Result<SavedScreenshot> write_screenshot_edit(const fs::path& screenshot, std::string_view png) {
  auto size = read_png_size(png);
  if (!size) return size.error();
  if (auto kept = keep_first_original(screenshot); !kept) return kept.error();
  if (auto written = common::write_file_atomic(screenshot, png); !written) return written.error();
  std::error_code ignored;
  // A share record that cannot be deleted only keeps an old link alive; the edit stands.
  fs::remove(screenshot_sidecar_path(screenshot, kShareEnding), ignored);
  return SavedScreenshot{library::path_text(screenshot), library::path_text(screenshot.filename()), size->width,
                         size->height};
}

}  // namespace vantorix::screenshots
