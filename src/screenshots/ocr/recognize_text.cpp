/*
 * Reads text in a picture given by path, but only below one of two root folders. The path is
 * resolved first, then compared with the roots, then read under a size limit, and the bytes go on
 * to run_vision_ocr.
 */
#include "screenshots/ocr/recognize_text.h"

#include "common/path_within.h"
#include "common/whole_file.h"
#include "screenshots/ocr/run_vision_ocr.h"

#include <string>
#include <system_error>

namespace vantorix::screenshots {
namespace {

namespace fs = std::filesystem;
using common::AppError;

// Roots are resolved too, since a root reached through a link would otherwise not match the
// resolved path. A root that cannot be resolved is skipped, so one missing folder does not block
// the other.
bool lies_in_a_root(const fs::path& resolved, const RecognitionRoots& roots) {
  for (const fs::path& root : {roots.screenshot_folder, roots.library_root}) {
    std::error_code error;
    const fs::path canonical_root = fs::canonical(root, error);
    if (!error && common::is_at_or_below(resolved, canonical_root)) return true;
  }
  return false;
}

}  // namespace

common::Result<settings::TextRecognitionResult> recognize_text_file(platform::ImageRecognizer& recognizer,
                                                                    const RecognitionRoots& roots,
                                                                    std::string_view path) {
  std::error_code error;
  // A NUL byte would cut the path short on its way to the system.
  if (path.empty() || path.find('\0') != std::string_view::npos) {
    return AppError::message(std::string(kImageNoLongerExists));
  }
  const fs::path resolved = fs::canonical(fs::path(path), error);
  if (error) return AppError::message(std::string(kImageNoLongerExists));
  if (!lies_in_a_root(resolved, roots)) return AppError::message(std::string(kOutsideOwnFolders));
  // Reads the resolved path, the same one the root check saw. A failed read is the outer error; an
  // empty inner value means the file exceeds the limit.
  auto bytes = common::read_whole_file_within(resolved, kMaxRecognitionBytes);
  if (!bytes) return bytes.error();
  if (!*bytes) return AppError::message(std::string(kImageTooLarge));
  return run_vision_ocr(recognizer, **bytes);
}

}  // namespace vantorix::screenshots
