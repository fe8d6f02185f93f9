/*
 * Lists other applications' windows and shoots a small PNG of each into a folder that is emptied
 * for every listing. The content is read first, then the folder is reset, then each window that
 * passes is_listed is captured and written, and the entries are sorted last. Problems with the
 * content or the folder fail the whole call, while a failed preview costs only that entry's
 * thumbnail. Because of the reset, thumbnail paths from an earlier listing stop being valid once a
 * new one gets that far.
 */
#include "recording/pickers/window_list.h"

#include "common/clock.h"
#include "recording/display_list.h"
#include "screenshots/files/screenshot_png.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

namespace vantorix::recording {
namespace {

namespace fs = std::filesystem;

constexpr double kMinListedWidth = 120;
constexpr double kMinListedHeight = 80;
constexpr double kMaxPreviewWidth = 640;
constexpr double kMaxPreviewScale = 2.0;

// NaN, zero and negative sizes give 0. The upper limit is applied before the cast because
// converting a double beyond the integer's range is undefined.
std::uint32_t whole_points(double points) {
  if (!(points > 0)) return 0;
  return static_cast<std::uint32_t>(std::min(std::round(points), double{std::numeric_limits<std::uint32_t>::max()}));
}

// Clearing the lowest bit rounds an odd side down, so 401 becomes 400. The minimum of 2 is applied
// first, which keeps the result from ever reaching 0.
std::uint32_t preview_side(double pixels) {
  const std::uint32_t side = std::max<std::uint32_t>(whole_points(pixels), 2);
  return side & ~std::uint32_t{1};
}

std::string folded(std::string_view name) {
  icu::UnicodeString unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<std::int32_t>(name.size())));
  // The root locale keeps the folding, and with it the sort order, independent of the user's
  // language; Turkish rules, for one, lower "I" differently.
  unicode.toLower(icu::Locale::getRoot());
  std::string lower;
  unicode.toUTF8String(lower);
  return lower;
}

// Requires an owner with a name, which is what lets the caller dereference window.owner and
// promise a non-empty app_name.
bool is_listed(const platform::WindowInfo& window, std::int32_t own_process) {
  return window.is_on_screen && window.layer == 0 && window.frame.width >= kMinListedWidth &&
         window.frame.height >= kMinListedHeight && window.owner && window.owner->process_id != own_process &&
         !window.owner->name.empty();
}

// The preview's path, or none when the window could not be shot or written (it may be gone).
std::optional<std::string> write_preview(platform::ScreenCapture& capture, const platform::WindowInfo& window,
                                         const fs::path& folder) {
  auto filter = capture.window_filter({.window_id = window.id});
  if (!filter) return std::nullopt;
  const PreviewSize size = preview_size(window.frame);
  auto image = capture.capture_image(*filter, {.width = size.width, .height = size.height, .shows_cursor = false});
  if (!image) return std::nullopt;
  const fs::path file =
      folder / ("window-" + std::to_string(window.id) + "-" + std::to_string(common::now_unix_ms()) + ".png");
  if (!screenshots::encode_png_file(file, image->width, image->height, image->rgba)) return std::nullopt;
  return file.string();
}

}  // namespace

// A 1600 × 1000 window scales by 640 / 1600 = 0.4 to 640 × 400. For a 300 × 200 window 640 / 300
// exceeds 2, so the cap of 2 applies and gives 600 × 400. Treating widths below 1 as 1 avoids
// dividing by zero. Only the width is limited to 640, so a tall window's preview can be higher
// than that.
PreviewSize preview_size(const platform::Rect& frame) {
  const double scale = std::min(kMaxPreviewWidth / std::max(frame.width, 1.0), kMaxPreviewScale);
  return {preview_side(frame.width * scale), preview_side(frame.height * scale)};
}

common::Result<void> reset_previews_folder(const WindowPreviewsDir& folder) {
  const fs::path& path = folder.path;
  // Must come before any removal: remove_all below deletes recursively.
  if (!path.is_absolute() || path.filename() != kWindowPreviewsFolderName) {
    return common::AppError::file("the window-previews folder is not the application's own");
  }
  std::error_code error;
  // symlink_status describes the link itself, where status would describe its target and hide that
  // a link is there.
  const fs::file_status status = fs::symlink_status(path, error);
  if (fs::is_symlink(status)) {
    // Only the link goes; whatever it points to stays untouched.
    fs::remove(path, error);
  } else if (fs::exists(status)) {
    // A missing folder or one that cannot be emptied is made again below or fails there.
    fs::remove_all(path, error);
  }
  fs::create_directories(path, error);
  if (error) return common::AppError::file(error);
  // Looked at again after the creation, because create_directories also succeeds when the path is
  // a link to an existing directory.
  if (fs::is_symlink(fs::symlink_status(path, error)) || !fs::is_directory(path, error)) {
    return common::AppError::file("the window-previews folder is not a folder");
  }
  // Replacing the mode, not adding to it, takes away group and other access that the process's
  // default mode may have granted.
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, error);
  if (error) return common::AppError::file(error);
  return {};
}

common::Result<std::vector<WindowEntry>> enumerate_windows_with_previews(platform::ScreenCapture& capture,
                                                                         const WindowPreviewsDir& folder) {
  auto content = get_shareable_content(capture);
  if (!content) return content.error();
  if (!content->windows_refusal.empty()) return common::AppError::message(content->windows_refusal + ".");
  const std::int32_t own_process = capture.own_process_id();
  // Has to stay after both content checks, so that a refused query leaves the old previews alone,
  // and before the loop, which writes into this folder.
  if (auto reset = reset_previews_folder(folder); !reset) return reset.error();

  std::vector<WindowEntry> entries;
  for (const platform::WindowInfo& window : content->windows) {
    if (!is_listed(window, own_process)) continue;
    entries.push_back({.id = window.id,
                       .title = window.title.value_or(""),
                       .app_name = window.owner->name,
                       .width = whole_points(window.frame.width),
                       .height = whole_points(window.frame.height),
                       .thumbnail = write_preview(capture, window, folder.path)});
    // The cap counts windows in the service's order, before sorting, and also bounds how many
    // captures one call makes.
    if (entries.size() == kMaxListedWindows) break;
  }
  std::vector<std::pair<std::string, WindowEntry>> keyed;
  keyed.reserve(entries.size());
  // The key is computed once per entry instead of in every comparison. It is complete before the
  // entry's contents move, since std::move only casts and the pair is built inside emplace_back.
  for (auto& entry : entries) keyed.emplace_back(folded(entry.app_name), std::move(entry));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  entries.clear();
  for (auto& [key, entry] : keyed) entries.push_back(std::move(entry));
  return entries;
}

}  // namespace vantorix::recording
