/*
 * Lists the displays that can be captured and finds the one holding the pointer.
 * list_capture_displays joins two sources by display id: the capturable content decides which
 * displays appear, in what order and at what size, while the desktop layout gives their origin,
 * the main display and the bounds the pointer is tested against. Nothing is cached, so each call
 * queries the capture service again.
 */
#include "recording/display_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantorix::recording {

namespace {

// The result points into `layout` and is valid only while that layout lives unchanged; null means
// the id is not in it.
const platform::DisplayInfo* find_display(const platform::DisplayLayout& layout, std::uint32_t id) {
  auto it = std::find_if(layout.displays.begin(), layout.displays.end(),
                         [&](const platform::DisplayInfo& d) { return d.id == id; });
  return it == layout.displays.end() ? nullptr : &*it;
}

std::uint32_t whole_points(double points) {
  // Written as a negation so that NaN, which fails every comparison, also gives 0.
  if (!(points > 0)) return 0;
  // Capped before the cast, because converting a double beyond the integer's range is undefined.
  // 1440.5 becomes 1441.
  return static_cast<std::uint32_t>(std::min(std::round(points), double{std::numeric_limits<std::uint32_t>::max()}));
}

}  // namespace

std::string screen_capture_refused(std::string_view description) {
  return "The screen could not be captured (" + std::string(description) +
         "). Start Vantorix in an X11 session (DISPLAY set to a running X server this user may use) or a Wayland "
         "session with the desktop's screen-sharing portal, then reopen the app.";
}

common::Result<platform::ShareableContent> get_shareable_content(platform::ScreenCapture& capture) {
  auto content = capture.shareable_content();
  if (!content) return common::AppError::message(screen_capture_refused(content.error().display()));
  return content;
}

common::Result<std::vector<DisplayEntry>> list_capture_displays(platform::ScreenCapture& capture,
                                                                platform::Pointer& pointer) {
  // The layout is a copy used for the whole list, so origins, main display and pointer test all
  // agree with one another.
  const platform::DisplayLayout layout = capture.display_layout();
  auto content = get_shareable_content(capture);
  if (!content) return content.error();
  std::vector<std::uint32_t> ids;
  for (const auto& display : content->displays) ids.push_back(display.id);
  const auto pointer_display = display_under_cursor(layout, pointer, ids);

  std::vector<DisplayEntry> entries;
  for (const auto& display : content->displays) {
    // The origin comes from the desktop's own geometry, as for every other placement.
    const platform::DisplayInfo* placed = find_display(layout, display.id);
    // A display absent from the layout is still listed, at origin 0, 0 and without the pointer.
    // When no display holds the pointer, the empty optional equals no id and has_pointer is false
    // throughout.
    entries.push_back({.id = display.id,
                       .x = placed ? placed->bounds.x : 0,
                       .y = placed ? placed->bounds.y : 0,
                       .width = whole_points(display.bounds.width),
                       .height = whole_points(display.bounds.height),
                       .is_main = layout.main_display_id == display.id,
                       .is_builtin = display.is_builtin,
                       .has_pointer = pointer_display == display.id});
  }
  return entries;
}

std::vector<std::uint32_t> active_display_ids(platform::ScreenCapture& capture) {
  const platform::DisplayLayout layout = capture.display_layout();
  std::vector<std::uint32_t> ids;
  for (const auto& display : layout.displays) {
    // Tested before adding, so displays past the limit are left out in layout order.
    if (ids.size() == kMaxActiveDisplays) break;
    ids.push_back(display.id);
  }
  return ids;
}

std::optional<std::uint32_t> display_under_cursor(const platform::DisplayLayout& layout, platform::Pointer& pointer,
                                                  std::span<const std::uint32_t> ids) {
  const auto position = pointer.position();
  if (!position) return std::nullopt;
  // Where displays overlap, as mirrored ones do, the order of `ids` decides; an id the layout
  // lacks is passed over.
  for (std::uint32_t id : ids) {
    const platform::DisplayInfo* display = find_display(layout, id);
    if (display && display->bounds.contains(*position)) return id;
  }
  return std::nullopt;
}

}  // namespace vantorix::recording
