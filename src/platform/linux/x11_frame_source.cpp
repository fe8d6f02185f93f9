#include "platform/linux/x11_frame_source.h"

#include "platform/linux/cursor_overlay.h"
#include "platform/linux/x11_display_layout.h"

#include <xcb/composite.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace vantorix::platform::linux {

namespace {

using common::AppError;

struct PixelRect {
  std::int64_t x, y, width, height;
};

// Points are pixels on X11 (scale 1); a fractional edge takes the pixel it starts in.
PixelRect to_pixels(const Rect& r) {
  const auto left = static_cast<std::int64_t>(std::floor(r.x));
  const auto top = static_cast<std::int64_t>(std::floor(r.y));
  const auto right = static_cast<std::int64_t>(std::ceil(r.x + r.width));
  const auto bottom = static_cast<std::int64_t>(std::ceil(r.y + r.height));
  return {left, top, right - left, bottom - top};
}

// The X server refuses to read outside the root window.
std::optional<PixelRect> clipped_to_screen(PixelRect r, const xcb_screen_t& screen) {
  const std::int64_t left = std::max<std::int64_t>(r.x, 0);
  const std::int64_t top = std::max<std::int64_t>(r.y, 0);
  const std::int64_t right = std::min<std::int64_t>(r.x + r.width, screen.width_in_pixels);
  const std::int64_t bottom = std::min<std::int64_t>(r.y + r.height, screen.height_in_pixels);
  if (right <= left || bottom <= top) return std::nullopt;
  return PixelRect{left, top, right - left, bottom - top};
}

}  // namespace

X11FrameSource::X11FrameSource(const X11Connection& connection, xcb_window_t window, std::int16_t x, std::int16_t y,
                               std::uint16_t width, std::uint16_t height)
    : connection_(&connection), grabber_(connection), window_(window), x_(x), y_(y), width_(width), height_(height) {}
X11FrameSource::X11FrameSource(X11FrameSource&&) noexcept = default;
X11FrameSource& X11FrameSource::operator=(X11FrameSource&&) noexcept = default;
X11FrameSource::~X11FrameSource() = default;

common::Result<X11FrameSource> X11FrameSource::create(const X11Connection& connection, const ContentFilter& filter,
                                                      const std::optional<Rect>& source_rect) {
  if (!connection.is_alive()) return AppError::message("the X server closed the connection");
  if (const auto* window = std::get_if<WindowContent>(&filter.content)) {
    if (!connection.has_composite()) return AppError::message("the X server has no Composite extension");
    xcb_connection_t* c = connection.get();
    Reply<xcb_generic_error_t> refused(xcb_request_check(
        c, xcb_composite_redirect_window_checked(c, window->window_id, XCB_COMPOSITE_REDIRECT_AUTOMATIC)));
    if (refused) return AppError::message("window " + std::to_string(window->window_id) + " cannot be captured");
    return X11FrameSource(connection, window->window_id, 0, 0, 0, 0);
  }

  const auto& content = std::get<DisplayContent>(filter.content);
  const DisplayLayout layout = read_display_layout(connection);
  auto display = std::find_if(layout.displays.begin(), layout.displays.end(),
                              [&](const DisplayInfo& d) { return d.id == content.display_id; });
  if (display == layout.displays.end()) {
    return AppError::message("display " + std::to_string(content.display_id) + " is not connected");
  }
  Rect wanted = display->bounds;
  if (source_rect) {
    wanted = {display->bounds.x + source_rect->x, display->bounds.y + source_rect->y, source_rect->width,
              source_rect->height};
  }
  auto region = clipped_to_screen(to_pixels(wanted), connection.screen());
  if (!region) return AppError::message("the area to capture lies outside the screen");
  X11FrameSource source(connection, XCB_WINDOW_NONE, static_cast<std::int16_t>(region->x),
                        static_cast<std::int16_t>(region->y), static_cast<std::uint16_t>(region->width),
                        static_cast<std::uint16_t>(region->height));
  if (!content.excluded_process_ids.empty()) source.exclusion_ = std::make_unique<X11WindowExclusion>(connection, content);
  return source;
}

// The window's picture is named afresh for every frame: a resized or remapped window gets a new
// pixmap, and the old name would show a stale size.
common::Result<BgraFrame> X11FrameSource::grab_window(std::int32_t& origin_x, std::int32_t& origin_y) {
  xcb_connection_t* c = connection_->get();
  auto geometry_cookie = xcb_get_geometry(c, window_);
  auto origin_cookie = xcb_translate_coordinates(c, window_, connection_->root(), 0, 0);
  const xcb_pixmap_t pixmap = xcb_generate_id(c);
  auto named = xcb_composite_name_window_pixmap_checked(c, window_, pixmap);
  auto geometry = reply(xcb_get_geometry_reply, c, geometry_cookie);
  auto origin = reply(xcb_translate_coordinates_reply, c, origin_cookie);
  Reply<xcb_generic_error_t> refused(xcb_request_check(c, named));
  if (!geometry || !origin) {
    if (!refused) xcb_free_pixmap(c, pixmap);
    return AppError::message("the window is gone");
  }
  if (refused) return AppError::message("the window is not shown");
  origin_x = origin->dst_x;
  origin_y = origin->dst_y;
  auto frame = grabber_.grab(pixmap, 0, 0, geometry->width, geometry->height);
  xcb_free_pixmap(c, pixmap);
  return frame;
}

common::Result<BgraFrame> X11FrameSource::grab(const Overlays& overlays) {
  std::int32_t origin_x = x_;
  std::int32_t origin_y = y_;
  auto frame = is_window() ? grab_window(origin_x, origin_y) : grabber_.grab(connection_->root(), x_, y_, width_, height_);
  if (!frame) return frame;
  if (exclusion_) exclusion_->apply(*frame, origin_x, origin_y);
  // The disc goes under the cursor, as a highlight would.
  if (overlays.has_click_marks) {
    if (auto press = read_pointer_press(*connection_)) draw_click_mark(*press, *frame, origin_x, origin_y);
  }
  if (overlays.has_cursor) {
    if (auto cursor = read_cursor_image(*connection_)) draw_cursor(*cursor, *frame, origin_x, origin_y);
  }
  return frame;
}

}  // namespace vantorix::platform::linux
