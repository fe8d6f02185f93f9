#include "platform/linux/x11_window_exclusion.h"

#include <xcb/composite.h>
#include <xcb/damage.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vantorix::platform::linux {

namespace {

// How long the list of windows is trusted before it is read again: a window that moves shows
// through for at most this long at its new place. Used where window changes are not followed.
constexpr std::chrono::milliseconds kRefreshPeriod{250};
// Where they are followed, how old what a left-out window covers may be in a picture when it is
// drawn on the root window itself (the windows beneath tell of their drawing).
constexpr std::chrono::milliseconds kRootBeneathPeriod{1000};
// How many children of a top-level window are asked for a process id. A window manager's frame
// holds one client among its decorations' windows (openbox puts more than a dozen before it).
constexpr std::size_t kChildrenAsked = 64;

xcb_atom_t intern(xcb_connection_t* c, std::string_view name) {
  auto answer =
      reply(xcb_intern_atom_reply, c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data()));
  return answer ? answer->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::optional<std::uint32_t> first_cardinal(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
  auto answer = reply(xcb_get_property_reply, c, cookie);
  if (!answer || answer->format != 32 || xcb_get_property_value_length(answer.get()) < 4) return std::nullopt;
  return *static_cast<const std::uint32_t*>(xcb_get_property_value(answer.get()));
}

template <class List, class Value>
bool holds(const List& list, Value value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Lays `count` premultiplied B, G, R, A pixels over opaque ones, as a compositing manager does.
void lay_over(const std::uint8_t* source, std::uint8_t* target, std::int32_t count) {
  for (std::int32_t pixel = 0; pixel < count; ++pixel, source += 4, target += 4) {
    const std::uint32_t left = 255U - source[3];
    for (int channel = 0; channel < 3; ++channel) {
      target[channel] = static_cast<std::uint8_t>(
          std::min<std::uint32_t>(255U, source[channel] + (target[channel] * left + 127U) / 255U));
    }
  }
}

template <class A>
bool overlaps(const A& a, const A& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

X11WindowExclusion::X11WindowExclusion(const X11Connection& connection, DisplayContent content)
    : connection_(&connection), content_(std::move(content)), grabber_(connection), own_process_id_(::getpid()) {
  xcb_connection_t* c = connection.get();
  pid_atom_ = intern(c, "_NET_WM_PID");
  wallpaper_atom_ = intern(c, "_XROOTPMAP_ID");
  if (!connection.has_composite()) return;
  // Automatic redirection keeps every window's picture off screen while the server still shows
  // them as before; it ends with this exclusion (or with the connection).
  Reply<xcb_generic_error_t> refused(xcb_request_check(
      c, xcb_composite_redirect_subwindows_checked(c, connection.root(), XCB_COMPOSITE_REDIRECT_AUTOMATIC)));
  is_redirected_ = !refused;
}

X11WindowExclusion::~X11WindowExclusion() {
  if (!connection_->is_alive()) return;
  for (const xcb_damage_damage_t damage : beneath_damage_) xcb_damage_destroy(connection_->get(), damage);
  xcb_flush(connection_->get());
  if (!is_redirected_) return;
  xcb_composite_unredirect_subwindows(connection_->get(), connection_->root(), XCB_COMPOSITE_REDIRECT_AUTOMATIC);
  xcb_flush(connection_->get());
}

void X11WindowExclusion::follow_window_changes() {
  if (follows_changes_) return;
  xcb_connection_t* c = connection_->get();
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, connection_->root(), XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c);
  if (connection_->has_damage()) {
    damage_notify_ = static_cast<std::uint8_t>(xcb_get_extension_data(c, &xcb_damage_id)->first_event + XCB_DAMAGE_NOTIFY);
  }
  follows_changes_ = true;
  is_stale_ = true;  // a change before the selection took effect goes unseen otherwise
}

void X11WindowExclusion::watch_windows_beneath() {
  xcb_connection_t* c = connection_->get();
  for (const xcb_damage_damage_t damage : beneath_damage_) xcb_damage_destroy(c, damage);
  beneath_damage_.clear();
  if (!damage_notify_ || !is_redirected_) return;
  for (const auto& window : stack_) {
    if (window.is_excluded) continue;
    const bool is_beneath = std::any_of(stack_.begin(), stack_.end(), [&](const TopLevel& other) {
      return &other != &window && is_repainted(other) && overlaps(other.area, window.area);
    });
    if (!is_beneath) continue;
    // Redirected, the window draws into its own picture, so its drawing under a left-out window
    // never reaches the root window's damage: its own says it.
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    xcb_damage_create(c, damage, window.id, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    beneath_damage_.push_back(damage);
  }
  xcb_flush(c);
}

void X11WindowExclusion::note_event(const xcb_generic_event_t& event) {
  if (damage_notify_ && (event.response_type & 0x7f) == *damage_notify_) {
    const auto& notice = reinterpret_cast<const xcb_damage_notify_event_t&>(event);
    if (holds(beneath_damage_, notice.damage)) {
      is_beneath_changed_ = true;
      xcb_damage_subtract(connection_->get(), notice.damage, XCB_NONE, XCB_NONE);  // to be told again
      xcb_flush(connection_->get());
    }
    return;
  }
  switch (event.response_type & 0x7f) {
    case XCB_CREATE_NOTIFY:
    case XCB_DESTROY_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_CONFIGURE_NOTIFY:
    case XCB_CIRCULATE_NOTIFY:
      is_stale_ = true;
      break;
    default:
      break;
  }
}

std::optional<std::chrono::steady_clock::time_point> X11WindowExclusion::next_refresh() const {
  if (content_.excluded_process_ids.empty()) return std::nullopt;
  if (!follows_changes_) return refreshed_at_ + kRefreshPeriod;
  if (is_stale_ || is_beneath_changed_) return refreshed_at_;
  if (has_repainted_window_) return refreshed_at_ + kRootBeneathPeriod;
  return std::nullopt;
}

bool X11WindowExclusion::refresh_if_stale() {
  const auto now = std::chrono::steady_clock::now();
  if (follows_changes_ && !is_stale_ && is_beneath_changed_) {
    // Only what lies beneath changed: the list holds, its left-out windows are painted again.
    is_beneath_changed_ = false;
    return true;
  }
  const bool is_due = follows_changes_
                          ? is_stale_ || (has_repainted_window_ && now - refreshed_at_ >= kRootBeneathPeriod)
                          : now - refreshed_at_ >= kRefreshPeriod;
  if (!is_due) return false;
  refreshed_at_ = now;
  is_stale_ = false;
  is_beneath_changed_ = false;
  has_repainted_window_ = false;
  xcb_connection_t* c = connection_->get();
  const xcb_atom_t pid_atom = pid_atom_;
  auto tree = reply(xcb_query_tree_reply, c, xcb_query_tree(c, connection_->root()));
  stack_.clear();
  if (!tree) return true;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());

  struct Asked {
    xcb_window_t id;
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_geometry_cookie_t geometry;
    xcb_get_property_cookie_t pid;
    xcb_query_tree_cookie_t children;
  };
  std::vector<Asked> asked;
  for (int i = 0; i < count; ++i) {
    const xcb_window_t id = children[i];
    asked.push_back({id, xcb_get_window_attributes(c, id), xcb_get_geometry(c, id),
                     xcb_get_property(c, 0, id, pid_atom, XCB_ATOM_CARDINAL, 0, 1), xcb_query_tree(c, id)});
  }
  for (const auto& window : asked) {
    auto attributes = reply(xcb_get_window_attributes_reply, c, window.attributes);
    auto geometry = reply(xcb_get_geometry_reply, c, window.geometry);
    auto pid = first_cardinal(c, window.pid);
    auto sub_tree = reply(xcb_query_tree_reply, c, window.children);
    if (!attributes || !geometry || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
        attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY) {
      continue;
    }
    // The window itself, or the client inside a window manager's frame.
    std::vector<std::pair<xcb_window_t, std::optional<std::uint32_t>>> owners = {{window.id, pid}};
    if (!pid && sub_tree) {
      const xcb_window_t* inner = xcb_query_tree_children(sub_tree.get());
      const auto inner_count = std::min<std::size_t>(kChildrenAsked, xcb_query_tree_children_length(sub_tree.get()));
      std::vector<std::pair<xcb_window_t, xcb_get_property_cookie_t>> inner_asked;
      for (std::size_t k = 0; k < inner_count; ++k) {
        inner_asked.emplace_back(inner[k], xcb_get_property(c, 0, inner[k], pid_atom, XCB_ATOM_CARDINAL, 0, 1));
      }
      for (const auto& [id, cookie] : inner_asked) owners.emplace_back(id, first_cardinal(c, cookie));
    }
    bool is_excluded = false;
    bool is_ours = false;
    bool is_excepted = false;
    for (const auto& [id, owner] : owners) {
      if (holds(content_.excepted_window_ids, id)) {
        is_excluded = false;
        is_excepted = true;
        break;
      }
      if (owner && holds(content_.excluded_process_ids, static_cast<std::int32_t>(*owner))) {
        is_excluded = true;
        is_ours = is_ours || static_cast<pid_t>(*owner) == own_process_id_;
      }
    }
    const std::int32_t border = geometry->border_width;
    const bool has_alpha = geometry->depth == 32;
    const TopLevel top_level{window.id,
                             {geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border},
                             is_excluded,
                             is_excluded && is_ours,
                             has_alpha,
                             is_excepted && has_alpha && is_redirected_};
    has_repainted_window_ = has_repainted_window_ || is_repainted(top_level);
    stack_.push_back(top_level);
  }
  if (follows_changes_) watch_windows_beneath();
  read_desktop_background();
  return true;
}

void X11WindowExclusion::read_desktop_background() {
  wallpaper_.reset();
  desktop_colour_.reset();
  if (!has_repainted_window_) return;
  xcb_connection_t* c = connection_->get();
  if (wallpaper_atom_ != XCB_ATOM_NONE) {
    wallpaper_ = first_cardinal(c, xcb_get_property(c, 0, connection_->root(), wallpaper_atom_, XCB_ATOM_PIXMAP, 0, 1));
  }
  if (!wallpaper_) desktop_colour_ = bare_desktop_colour();
}

std::optional<std::uint32_t> X11WindowExclusion::bare_desktop_colour() {
  // Without a wallpaper pixmap the desktop is the root window's plain colour, or the colour a
  // compositing manager fills it with; the root's picture shows it wherever no window lies. Two
  // such places must agree: a patterned background (the X server's default weave) is no colour.
  const auto& screen = connection_->screen();
  const std::int32_t right = screen.width_in_pixels - 1;
  const std::int32_t bottom = screen.height_in_pixels - 1;
  const std::pair<std::int32_t, std::int32_t> places[] = {{0, 0},     {right, 0},          {0, bottom},
                                                          {right, bottom}, {right / 2, 0},  {right / 2, bottom},
                                                          {0, bottom / 2}, {right, bottom / 2}};
  std::optional<std::uint32_t> seen;
  for (const auto& [x, y] : places) {
    const Area point{x, y, 1, 1};
    if (std::any_of(stack_.begin(), stack_.end(), [&](const TopLevel& w) { return overlaps(w.area, point); })) continue;
    auto pixel = grabber_.grab(connection_->root(), static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 1, 1);
    if (!pixel) continue;
    std::uint32_t colour = 0;
    std::memcpy(&colour, pixel->pixels, sizeof colour);
    colour &= 0x00FFFFFFU;  // the fourth byte is padding
    if (!seen) {
      seen = colour;
      continue;
    }
    return colour == *seen ? seen : std::nullopt;
  }
  return std::nullopt;  // fewer than two bare places: the desktop's colour is not known
}

void X11WindowExclusion::apply(BgraFrame frame, std::int32_t origin_x, std::int32_t origin_y) {
  if (content_.excluded_process_ids.empty()) return;
  refresh_if_stale();
  const Area shown{origin_x, origin_y, static_cast<std::int32_t>(frame.width), static_cast<std::int32_t>(frame.height)};
  for (const auto& window : stack_) {
    if (!is_repainted(window)) continue;
    const std::int32_t left = std::max(window.area.x, shown.x);
    const std::int32_t top = std::max(window.area.y, shown.y);
    const std::int32_t right = std::min(window.area.x + window.area.width, shown.x + shown.width);
    const std::int32_t bottom = std::min(window.area.y + window.area.height, shown.y + shown.height);
    if (right > left && bottom > top) {
      paint_beneath(window, {left, top, right - left, bottom - top}, frame, origin_x, origin_y);
    }
  }
}

std::vector<PixelArea> X11WindowExclusion::areas_to_repaint() {
  if (content_.excluded_process_ids.empty() || !refresh_if_stale()) return {};
  std::vector<PixelArea> areas;
  for (const auto& window : stack_) {
    if (is_repainted(window)) areas.push_back({window.area.x, window.area.y, window.area.width, window.area.height});
  }
  return areas;
}

void X11WindowExclusion::paint_beneath(const TopLevel& left_out, const Area& hole, BgraFrame frame,
                                       std::int32_t origin_x, std::int32_t origin_y) {
  // The bare root window's picture cannot be had apart from the windows on it. Where nothing
  // known lies beneath (no wallpaper and no plain desktop colour), our own window keeps its
  // pixels, as a black box in every frame is worse than our window showing; another
  // application's window is left out to keep it from the recording (a pause leaves every
  // application out), so it goes black there. A kept window to be laid over what lies beneath
  // stays as the server shows it: laid over its own picture it would only brighten its edges.
  if (left_out.is_composed && !desktop_colour_ && !wallpaper_) return;
  if (desktop_colour_ || !left_out.is_ours) {
    const std::uint32_t colour = desktop_colour_.value_or(0);
    for (std::int32_t row = 0; row < hole.height; ++row) {
      std::uint8_t* line = frame.pixels + static_cast<std::size_t>(hole.y - origin_y + row) * frame.stride +
                           static_cast<std::size_t>(hole.x - origin_x) * 4;
      for (std::int32_t column = 0; column < hole.width; ++column) std::memcpy(line + column * 4, &colour, 4);
    }
  }
  xcb_connection_t* c = connection_->get();
  if (wallpaper_) {
    const auto& screen = connection_->screen();
    paint_from(*wallpaper_, {0, 0, screen.width_in_pixels, screen.height_in_pixels}, hole, false, frame, origin_x,
               origin_y);
  }
  if (!is_redirected_) return;
  for (const auto& window : stack_) {
    if (window.is_excluded) continue;
    const std::int32_t left = std::max(window.area.x, hole.x);
    const std::int32_t top = std::max(window.area.y, hole.y);
    const std::int32_t right = std::min(window.area.x + window.area.width, hole.x + hole.width);
    const std::int32_t bottom = std::min(window.area.y + window.area.height, hole.y + hole.height);
    if (right <= left || bottom <= top) continue;
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    Reply<xcb_generic_error_t> refused(
        xcb_request_check(c, xcb_composite_name_window_pixmap_checked(c, window.id, pixmap)));
    if (refused) continue;  // gone or unmapped since the list was read
    paint_from(pixmap, window.area, {left, top, right - left, bottom - top}, window.has_alpha, frame, origin_x,
               origin_y);
    xcb_free_pixmap(c, pixmap);
  }
}

void X11WindowExclusion::paint_from(xcb_drawable_t drawable, const Area& drawable_area, const Area& part,
                                    bool has_alpha, BgraFrame frame, std::int32_t origin_x, std::int32_t origin_y) {
  auto copied = grabber_.grab(drawable, static_cast<std::int16_t>(part.x - drawable_area.x),
                              static_cast<std::int16_t>(part.y - drawable_area.y),
                              static_cast<std::uint16_t>(part.width), static_cast<std::uint16_t>(part.height));
  if (!copied) return;  // a drawable that changed size meanwhile: the next frame gets it right
  for (std::int32_t row = 0; row < part.height; ++row) {
    std::uint8_t* target = frame.pixels + static_cast<std::size_t>(part.y - origin_y + row) * frame.stride +
                           static_cast<std::size_t>(part.x - origin_x) * 4;
    const std::uint8_t* source = copied->pixels + static_cast<std::size_t>(row) * copied->stride;
    if (has_alpha) {
      lay_over(source, target, part.width);
    } else {
      std::memcpy(target, source, static_cast<std::size_t>(part.width) * 4);
    }
  }
}

}  // namespace vantorix::platform::linux
