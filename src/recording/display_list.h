#pragma once

#include "common/json/json.h"
#include "common/result.h"
#include "platform/pointer.h"
#include "platform/screen_capture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Which displays exist, where they lie and which one holds the pointer.
namespace vantorix::recording {

namespace json = common::json;

// One display as `list_displays` sends it.
struct DisplayEntry {
  std::uint32_t id = 0;
  double x = 0;  // origin in global points
  double y = 0;
  std::uint32_t width = 0;  // points
  std::uint32_t height = 0;
  bool is_main = false;
  bool is_builtin = false;
  bool has_pointer = false;

  friend bool operator==(const DisplayEntry&, const DisplayEntry&) = default;
};

constexpr auto json_record(json::Tag<DisplayEntry>) {
  return json::record<DisplayEntry>(
      "DisplayEntry", json::required("id", &DisplayEntry::id), json::required("x", &DisplayEntry::x),
      json::required("y", &DisplayEntry::y), json::required("width", &DisplayEntry::width),
      json::required("height", &DisplayEntry::height), json::required("isMain", &DisplayEntry::is_main),
      json::required("isBuiltin", &DisplayEntry::is_builtin), json::required("hasPointer", &DisplayEntry::has_pointer));
}

// The most displays active_display_ids() reports.
inline constexpr std::size_t kMaxActiveDisplays = 16;

// The sentence for a refused or failed content query, around the service's description.
std::string screen_capture_refused(std::string_view description);

// What may be captured now; fails with the screen_capture_refused sentence.
// Blocks: call it on the blocking pool.
common::Result<platform::ShareableContent> get_shareable_content(platform::ScreenCapture& capture);

// The capturable displays in the service's order. Fails only as get_shareable_content does.
common::Result<std::vector<DisplayEntry>> list_capture_displays(platform::ScreenCapture& capture,
                                                                platform::Pointer& pointer);

// The displays the desktop reports as active, at most kMaxActiveDisplays; never fails.
std::vector<std::uint32_t> active_display_ids(platform::ScreenCapture& capture);

// The first of `ids` whose bounds hold the pointer (half-open on the right and bottom edges);
// none when the pointer cannot be read or lies on none of them.
std::optional<std::uint32_t> display_under_cursor(const platform::DisplayLayout& layout, platform::Pointer& pointer,
                                                  std::span<const std::uint32_t> ids);

}  // namespace vantorix::recording
