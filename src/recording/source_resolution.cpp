/*
 * Turns a capture choice into a content filter, a pixel size and a region in global points.
 * resolve_capture_source reads the shareable content and the display layout, settles a target when
 * none was given, and then branches: a window gets its own filter and returns early, while display
 * and area targets share the choice of display and the display filter. The filter has to exist
 * before the sizes are worked out, because its scale converts points to pixels.
 */
#include "recording/source_resolution.h"

#include "recording/display_list.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace vantorix::recording {

namespace {

using common::AppError;
using platform::DisplayInfo;
using platform::Rect;
using platform::ShareableContent;

// A double holds this value exactly, so capping at it keeps the later conversion to 32 bits in
// range.
constexpr double kMaxPixels = std::numeric_limits<std::uint32_t>::max();

// The result points into the given vector, so it holds only while that vector lives unchanged;
// null means the id is not listed.
const DisplayInfo* find_display(const std::vector<DisplayInfo>& displays, std::uint32_t id) {
  auto it = std::find_if(displays.begin(), displays.end(), [&](const DisplayInfo& d) { return d.id == id; });
  return it == displays.end() ? nullptr : &*it;
}

// The wanted display, else the main one, else the first the content lists.
const DisplayInfo* choose_display(const ShareableContent& content, std::uint32_t wanted,
                                  std::optional<std::uint32_t> main_id) {
  if (const DisplayInfo* display = find_display(content.displays, wanted)) return display;
  if (main_id) {
    if (const DisplayInfo* display = find_display(content.displays, *main_id)) return display;
  }
  return content.displays.empty() ? nullptr : &content.displays.front();
}

// The display's bounds as the desktop places it, for the region the logs use.
Rect placed_bounds(const platform::DisplayLayout& layout, const DisplayInfo& display) {
  // A display the layout does not list keeps the bounds the content gave it.
  const DisplayInfo* placed = find_display(layout.displays, display.id);
  return placed ? placed->bounds : display.bounds;
}

// A reported scale below 1, such as 0, counts as 1, so place_area can divide by it.
double scale_of(const platform::ContentFilter& filter) { return std::max(filter.point_pixel_scale, 1.0); }

struct Exclusions {
  std::vector<std::int32_t> process_ids;
  std::vector<std::uint32_t> excepted_window_ids;
};

// This process is left out by its id, and only when the content lists it. In a quick recording its
// camera window is excepted again; the title alone is not enough, as the owner must match too, so
// another application's window titled "Camera" is not picked up here.
Exclusions own_windows(const ShareableContent& content, std::int32_t own_process_id, bool quick) {
  Exclusions exclusions;
  for (const auto& application : content.applications) {
    if (application.process_id == own_process_id) exclusions.process_ids.push_back(application.process_id);
  }
  if (quick) {
    for (const auto& window : content.windows) {
      if (window.owner && window.owner->process_id == own_process_id && window.title == kCameraWindowTitle) {
        exclusions.excepted_window_ids.push_back(window.id);
      }
    }
  }
  return exclusions;
}

struct Placement {
  Rect source_rect;
  std::uint32_t pixel_width;
  std::uint32_t pixel_height;
};

// An area in points on a display `dw` × `dh` points large, kept inside it.
Placement place_area(const settings::AreaSelection& area, double dw, double dh, double scale) {
  // A pixel size with both sides at least 2 wins over the size in points and is passed on
  // unchanged; only the rectangle is cut to the display. At scale 2, 1920 × 1080 pixels take 960 ×
  // 540 points, and on a display 1440 wide an x of 600 is pulled back to 1440 - 960 = 480.
  if (area.pixel_width && area.pixel_height && *area.pixel_width >= 2 && *area.pixel_height >= 2) {
    const double w = std::min(dw, *area.pixel_width / scale);
    const double h = std::min(dh, *area.pixel_height / scale);
    const double x = std::min(std::max(round_half_away(area.x), 0.0), std::max(dw - w, 0.0));
    const double y = std::min(std::max(round_half_away(area.y), 0.0), std::max(dh - h, 0.0));
    return {{x, y, w, h}, *area.pixel_width, *area.pixel_height};
  }
  // On a display smaller than the minimum area the area starts at its edge and stays inside it.
  const double x = round_half_away(std::clamp(area.x, 0.0, std::max(dw - kMinimumAreaSide, 0.0)));
  const double y = round_half_away(std::clamp(area.y, 0.0, std::max(dh - kMinimumAreaSide, 0.0)));
  // The width is limited to what is left beside the already rounded x, so x must be settled first.
  // On a display 1440 wide, an area at 1430 and 50 wide starts at 1424 and keeps 16.
  const double w = round_half_away(std::min(std::max(area.width, kMinimumAreaSide), dw - x));
  const double h = round_half_away(std::min(std::max(area.height, kMinimumAreaSide), dh - y));
  return {{x, y, w, h}, pixels_from_points(w, scale), pixels_from_points(h, scale)};
}

std::string could_not_set_up(std::string_view what, const AppError& error) {
  return "Could not set up " + std::string(what) + ": " + error.display();
}

}  // namespace

double round_half_away(double value) { return std::round(value); }

std::uint32_t even(std::uint32_t value) { return value & ~std::uint32_t{1}; }

std::uint32_t pixels_from_points(double points, double scale) {
  const double pixels = round_half_away(points * scale);
  // NaN (from a damaged size) counts as the smallest size rather than an undefined conversion.
  if (!(pixels >= 2)) return 2;
  // The cap must come before the cast, since converting a double beyond the 32-bit range is
  // undefined. 100.5 points at scale 1.5 are 150.75, rounded to 151 and evened to 150; a capped
  // value ends as 4294967294.
  return even(static_cast<std::uint32_t>(std::min(pixels, kMaxPixels)));
}

common::Result<ResolvedSource> resolve_capture_source(platform::ScreenCapture& capture, platform::Pointer& pointer,
                                                      const std::optional<settings::CaptureSource>& source,
                                                      std::optional<std::uint32_t> display_id, bool quick) {
  auto content = get_shareable_content(capture);
  if (!content) return content.error();
  const platform::DisplayLayout layout = capture.display_layout();
  const auto main_id = layout.main_display_id;

  settings::CaptureSource chosen;
  if (source) {
    // A given source wins outright: display_id is not looked at then.
    chosen = *source;
  } else {
    std::vector<std::uint32_t> ids;
    for (const auto& display : content->displays) ids.push_back(display.id);
    auto under_pointer = display_under_cursor(layout, pointer, ids);
    // The final 0 need not name a display: choose_display below falls back to the first listed one
    // when the id is not found.
    chosen.target = settings::DisplayTarget{display_id.value_or(under_pointer.value_or(main_id.value_or(0)))};
  }
  // Only the display filter uses these; a window capture ignores them.
  const Exclusions exclusions = own_windows(*content, capture.own_process_id(), quick);

  if (const auto* window_target = std::get_if<settings::WindowTarget>(&chosen.target)) {
    auto window = std::find_if(content->windows.begin(), content->windows.end(),
                               [&](const platform::WindowInfo& w) { return w.id == window_target->window_id; });
    // Unlike a missing display, a missing window has no substitute, so the user has to choose
    // again.
    if (window == content->windows.end()) return AppError::message(std::string(kWindowNoLongerOpen));
    auto filter = capture.window_filter({.window_id = window->id});
    if (!filter) return AppError::message(could_not_set_up("window capture", filter.error()));
    // The window target names no display, so one is picked for the result alone; the region and
    // the pixel size come from the window's own frame. Without any listed display the capture
    // still fails.
    const DisplayInfo* display = main_id ? find_display(content->displays, *main_id) : nullptr;
    if (display == nullptr && !content->displays.empty()) display = &content->displays.front();
    if (display == nullptr) return AppError::message(std::string(kNoDisplayToRecord));
    const double scale = scale_of(*filter);
    return ResolvedSource{.source_rect = std::nullopt,
                          .filter = *filter,
                          .region = window->frame,
                          .display = *display,
                          .pixel_width = pixels_from_points(window->frame.width, scale),
                          .pixel_height = pixels_from_points(window->frame.height, scale),
                          .is_single_window = true};
  }

  const auto* area = std::get_if<settings::AreaSelection>(&chosen.target);
  // The window case has returned above, so a target that is not an area is read as a display;
  // std::get would throw on any other kind.
  const std::uint32_t wanted = area ? area->display_id : std::get<settings::DisplayTarget>(chosen.target).display_id;
  const DisplayInfo* display = choose_display(*content, wanted, main_id);
  if (display == nullptr) return AppError::message(std::string(kNoDisplayToRecord));
  auto filter = capture.display_filter({.display_id = display->id,
                                        .excluded_process_ids = exclusions.process_ids,
                                        .excepted_window_ids = exclusions.excepted_window_ids});
  if (!filter) return AppError::message(could_not_set_up("capture", filter.error()));
  const double scale = scale_of(*filter);
  // These bounds only set the region. Pixel sizes and the placing of an area use the bounds from
  // the content, display->bounds.
  const Rect bounds = placed_bounds(layout, *display);
  if (area == nullptr) {
    return ResolvedSource{.source_rect = std::nullopt,
                          .filter = *filter,
                          .region = bounds,
                          .display = *display,
                          .pixel_width = pixels_from_points(display->bounds.width, scale),
                          .pixel_height = pixels_from_points(display->bounds.height, scale),
                          .is_single_window = false};
  }
  const Placement placed = place_area(*area, display->bounds.width, display->bounds.height, scale);
  const Rect& r = placed.source_rect;
  // The source rectangle counts from the display's corner, the region from the global origin: an
  // area at (100, 50) on a display placed at (1440, 0) has its region at (1540, 50).
  return ResolvedSource{.source_rect = r,
                        .filter = *filter,
                        .region = {bounds.x + r.x, bounds.y + r.y, r.width, r.height},
                        .display = *display,
                        .pixel_width = placed.pixel_width,
                        .pixel_height = placed.pixel_height,
                        .is_single_window = false};
}

}  // namespace vantorix::recording
