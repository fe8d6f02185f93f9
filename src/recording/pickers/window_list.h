#pragma once

#include "common/json/json.h"
#include "common/result.h"
#include "platform/screen_capture.h"
#include "recording/window_previews_dir.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The windows of other applications that a window recording can show, each with a fresh preview.
namespace vantorix::recording {

namespace json = common::json;

inline constexpr std::size_t kMaxListedWindows = 48;

// One window of `list_windows`.
struct WindowEntry {
  std::uint32_t id = 0;     // what a window capture source names
  std::string title;        // empty when the window has none
  std::string app_name;     // never empty
  std::uint32_t width = 0;  // points
  std::uint32_t height = 0;
  std::optional<std::string> thumbnail;  // the preview PNG's path; none when it could not be made

  friend bool operator==(const WindowEntry&, const WindowEntry&) = default;
};

constexpr auto json_record(json::Tag<WindowEntry>) {
  using W = WindowEntry;
  return json::record<W>("WindowEntry", json::required("id", &W::id), json::required("title", &W::title),
                         json::required("appName", &W::app_name), json::required("width", &W::width),
                         json::required("height", &W::height), json::required_nullable("thumbnail", &W::thumbnail));
}

// The pixel size of a window's preview: at most 640 pixels wide and 2 pixels a point, each side
// at least 2 and even.
struct PreviewSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  friend bool operator==(const PreviewSize&, const PreviewSize&) = default;
};
PreviewSize preview_size(const platform::Rect& frame);

// Empties the previews folder by making it anew (mode 0700), but only the managed one: an
// absolute path named "window-previews". A symbolic link there is removed as a link, never
// followed, so nothing outside the folder is deleted. Fails with a File error.
common::Result<void> reset_previews_folder(const WindowPreviewsDir& folder);

// The windows that can be recorded alone, at most 48, by application name (case folded; the
// service's order within one application), each with a preview written to the folder as
// "window-<id>-<unix ms>.png" after the folder was emptied. A window whose preview fails is
// listed without one. Fails with the screen-capture sentence when the content cannot be read,
// before anything was deleted, or with a File error when the folder cannot be made.
// Blocks: call it on the blocking pool.
common::Result<std::vector<WindowEntry>> enumerate_windows_with_previews(platform::ScreenCapture& capture,
                                                                         const WindowPreviewsDir& folder);

}  // namespace vantorix::recording
