#include "platform/linux/x11_frame_source.h"

#include "platform/linux/cursor_overlay.h"
#include "platform/linux/x11_display_layout.h"

#include <xcb/composite.h>

#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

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

// Past this many changed parts a frame grabs the one rectangle around them all: each part costs a
// request, and scattered changes (text being typed) come in many small rectangles.
constexpr std::size_t kMostParts = 16;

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
  if (!content.excluded_process_ids.empty())
    source.exclusion_ = std::make_unique<X11WindowExclusion>(connection, content);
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

X11FrameSource::Pointer X11FrameSource::read_pointer(const Overlays& overlays) const {
  Pointer pointer;
  if (overlays.has_click_marks) pointer.press = read_pointer_press(*connection_);
  if (overlays.has_cursor) pointer.cursor = read_cursor_image(*connection_);
  return pointer;
}

void X11FrameSource::finish(BgraFrame frame, std::int32_t origin_x, std::int32_t origin_y, const Pointer& pointer) {
  if (exclusion_) exclusion_->apply(frame, origin_x, origin_y);
  // The disc goes under the cursor, as a highlight would.
  if (pointer.press) draw_click_mark(*pointer.press, frame, origin_x, origin_y);
  if (pointer.cursor) draw_cursor(*pointer.cursor, frame, origin_x, origin_y);
}

common::Result<BgraFrame> X11FrameSource::grab(const Overlays& overlays) {
  std::int32_t origin_x = x_;
  std::int32_t origin_y = y_;
  auto frame =
      is_window() ? grab_window(origin_x, origin_y) : grabber_.grab(connection_->root(), x_, y_, width_, height_);
  if (!frame) return frame;
  finish(*frame, origin_x, origin_y, read_pointer(overlays));
  return frame;
}

std::optional<std::vector<PixelArea>> X11FrameSource::changed_parts(const Pointer& pointer) {
  // Asked before the screen is read, so that drawing from now on shows in the next grab.
  auto damaged = damage_ ? damage_->take_changes() : std::nullopt;
  std::vector<PixelArea> overlays;
  std::uint32_t serial = 0;
  if (pointer.cursor) {
    overlays.push_back(cursor_area(*pointer.cursor));
    serial = pointer.cursor->serial;
  }
  if (pointer.press) overlays.push_back(click_mark_area(*pointer.press));
  for (auto& area : overlays) area = {area.x - x_, area.y - y_, area.width, area.height};
  std::vector<PixelArea> previous_overlays = std::exchange(overlay_areas_, overlays);
  const bool did_overlays_change = overlays != previous_overlays || serial != cursor_serial_;
  cursor_serial_ = serial;
  if (!damaged || !has_grabbed_whole_ || !grabber_.uses_shared_memory()) return std::nullopt;

  std::vector<PixelArea> changed;
  if (exclusion_) {
    auto excluded = exclusion_->areas_to_repaint();
    damaged->insert(damaged->end(), excluded.begin(), excluded.end());
  }
  for (const PixelArea& area : *damaged) changed.push_back({area.x - x_, area.y - y_, area.width, area.height});
  if (did_overlays_change) {
    changed.insert(changed.end(), previous_overlays.begin(), previous_overlays.end());
    changed.insert(changed.end(), overlays.begin(), overlays.end());
  }
  // Whole 2 × 2 blocks only, so that every chroma sample is worked out from all its pixels.
  const PixelArea frame{0, 0, width_, height_};
  std::vector<PixelArea> parts;
  for (const PixelArea& area : changed) {
    const PixelArea inside = intersection(area, frame);
    if (inside.is_empty()) continue;
    const std::int32_t left = inside.x & ~1;
    const std::int32_t top = inside.y & ~1;
    const std::int32_t right = std::min<std::int32_t>((inside.x + inside.width + 1) & ~1, width_);
    const std::int32_t bottom = std::min<std::int32_t>((inside.y + inside.height + 1) & ~1, height_);
    parts.push_back({left, top, right - left, bottom - top});
  }
  if (parts.size() > kMostParts) {
    PixelArea all = parts.front();
    for (const PixelArea& part : parts) all = bounding_box(all, part);
    parts = {all};
  }
  std::int64_t pixels = 0;
  for (const PixelArea& part : parts) pixels += part.pixel_count();
  if (2 * pixels > frame.pixel_count()) return std::nullopt;
  return parts;
}

bool X11FrameSource::wait_until_drawn(const Overlays& overlays, int wake_descriptor) {
  // Without the damage reports, or with a pointer to draw, every frame is grabbed.
  if (!damage_ || !has_grabbed_whole_ || !grabber_.uses_shared_memory() || overlays.has_cursor ||
      overlays.has_click_marks) {
    return true;
  }
  const int server = xcb_get_file_descriptor(connection_->get());
  while (!damage_->has_notice()) {
    int timeout_ms = -1;
    if (const auto refresh = exclusion_ ? exclusion_->next_refresh() : std::nullopt) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*refresh - std::chrono::steady_clock::now());
      if (left.count() <= 0) return true;
      timeout_ms = static_cast<int>(left.count());
    }
    std::array<pollfd, 2> waiting{pollfd{server, POLLIN, 0}, pollfd{wake_descriptor, POLLIN, 0}};
    const int ready = ::poll(waiting.data(), waiting.size(), timeout_ms);
    if (ready < 0 && errno != EINTR) return true;
    if ((waiting[1].revents & POLLIN) != 0) return false;
    if ((waiting[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return true;  // the grab tells why
  }
  return true;
}

common::Result<FrameChanges> X11FrameSource::grab_changes(const Overlays& overlays) {
  if (is_window()) {
    auto frame = grab(overlays);
    if (!frame) return frame.error();
    return FrameChanges{*frame};
  }
  if (!has_grabbed_whole_) {
    damage_ = X11DamageTracker::create(*connection_);
    // The tracker reads the connection's events: the windows' changes among them reach the
    // exclusion, which then need not look at the windows while none of them change.
    if (damage_ && exclusion_) {
      damage_->forward_other_events([exclusion = exclusion_.get()](const xcb_generic_event_t& event) {
        exclusion->note_event(event);
      });
      exclusion_->follow_window_changes();
    }
  }
  const Pointer pointer = read_pointer(overlays);
  const auto parts = changed_parts(pointer);
  if (!parts) {
    kept_memory_.reset();
    BgraFrame frame;
    auto kept =
        keeps_whole_frames_ ? grabber_.grab_to_keep(connection_->root(), x_, y_, width_, height_) : std::nullopt;
    if (kept) {
      frame = kept->frame;
      kept_memory_ = std::move(kept->memory);
    } else {
      auto grabbed = grabber_.grab(connection_->root(), x_, y_, width_, height_);
      if (!grabbed) return grabbed.error();
      frame = *grabbed;
    }
    has_grabbed_whole_ = true;
    finish(frame, x_, y_, pointer);
    return FrameChanges{frame};
  }
  std::vector<PixelArea> on_root;
  for (const PixelArea& part : *parts) on_root.push_back({part.x + x_, part.y + y_, part.width, part.height});
  auto frames = grabber_.grab_areas(connection_->root(), on_root);
  if (!frames) {
    // The server has forgotten these changes already: the next grab takes the whole area.
    has_grabbed_whole_ = false;
    return frames.error();
  }
  std::vector<BgraPart> changes;
  for (std::size_t i = 0; i < frames->size(); ++i) {
    finish((*frames)[i], on_root[i].x, on_root[i].y, pointer);
    changes.push_back(
        {(*frames)[i], static_cast<std::uint32_t>((*parts)[i].x), static_cast<std::uint32_t>((*parts)[i].y)});
  }
  return FrameChanges{std::move(changes)};
}

}  // namespace vantorix::platform::linux
