#include "platform/linux/x11_damage_tracker.h"

#include "platform/linux/xcb_handles.h"

#include <string>

namespace vantorix::platform::linux {

namespace {

// A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
bool has_compositing_manager(const X11Connection& connection) {
  xcb_connection_t* c = connection.get();
  const std::string name = "_NET_WM_CM_S" + std::to_string(connection.screen_number());
  auto atom =
      reply(xcb_intern_atom_reply, c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(name.size()), name.data()));
  if (!atom || atom->atom == XCB_ATOM_NONE) return false;
  auto owner = reply(xcb_get_selection_owner_reply, c, xcb_get_selection_owner(c, atom->atom));
  return owner && owner->owner != XCB_WINDOW_NONE;
}

}  // namespace

std::unique_ptr<X11DamageTracker> X11DamageTracker::create(const X11Connection& connection) {
  if (!connection.has_damage() || !connection.has_xfixes()) return nullptr;
  // A compositing manager paints the screen itself, often through OpenGL, whose drawing DAMAGE
  // need not report on the root window: every frame is then grabbed whole.
  if (has_compositing_manager(connection)) return nullptr;
  xcb_connection_t* c = connection.get();
  const xcb_damage_damage_t damage = xcb_generate_id(c);
  const xcb_xfixes_region_t region = xcb_generate_id(c);
  // One event when the damage stops being empty, which take_changes() then drops: the fewest the
  // extension can send.
  auto created = xcb_damage_create_checked(c, damage, connection.root(), XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
  auto made_region = xcb_xfixes_create_region_checked(c, region, 0, nullptr);
  Reply<xcb_generic_error_t> damage_refused(xcb_request_check(c, created));
  Reply<xcb_generic_error_t> region_refused(xcb_request_check(c, made_region));
  if (damage_refused || region_refused) {
    if (!damage_refused) xcb_damage_destroy(c, damage);
    if (!region_refused) xcb_xfixes_destroy_region(c, region);
    xcb_flush(c);
    return nullptr;
  }
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_damage_id);
  const auto notify_event = static_cast<std::uint8_t>(extension->first_event + XCB_DAMAGE_NOTIFY);
  return std::make_unique<X11DamageTracker>(connection, damage, region, notify_event);
}

X11DamageTracker::X11DamageTracker(const X11Connection& connection, xcb_damage_damage_t damage,
                                   xcb_xfixes_region_t region, std::uint8_t notify_event)
    : connection_(&connection), damage_(damage), region_(region), notify_event_(notify_event) {}

X11DamageTracker::~X11DamageTracker() {
  if (!connection_->is_alive()) return;
  xcb_damage_destroy(connection_->get(), damage_);
  xcb_xfixes_destroy_region(connection_->get(), region_);
  xcb_flush(connection_->get());
}

void X11DamageTracker::read_notices() {
  // Nothing else on a stream's connection waits for events: the damage notices, and the errors of
  // requests nobody checks, would only pile up in the connection's queue.
  while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection_->get())}) {
    if ((event->response_type & 0x7f) == notify_event_ &&
        reinterpret_cast<const xcb_damage_notify_event_t*>(event.get())->damage == damage_) {
      is_damaged_ = true;
    } else if (sink_) {
      sink_(*event);
    }
  }
}

bool X11DamageTracker::has_notice() {
  read_notices();
  return is_damaged_;
}

std::optional<std::vector<PixelArea>> X11DamageTracker::take_changes() {
  read_notices();
  if (!is_damaged_) return std::vector<PixelArea>{};
  is_damaged_ = false;
  xcb_connection_t* c = connection_->get();
  xcb_damage_subtract(c, damage_, XCB_NONE, region_);
  auto fetched = reply(xcb_xfixes_fetch_region_reply, c, xcb_xfixes_fetch_region(c, region_));
  // A notice read now may tell of drawing before the subtraction or after it: counted as new, it
  // costs at most one more question.
  read_notices();
  if (!fetched) {
    is_damaged_ = true;
    return std::nullopt;
  }
  const xcb_rectangle_t* rectangles = xcb_xfixes_fetch_region_rectangles(fetched.get());
  const int count = xcb_xfixes_fetch_region_rectangles_length(fetched.get());
  std::vector<PixelArea> areas;
  areas.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    areas.push_back({rectangles[i].x, rectangles[i].y, rectangles[i].width, rectangles[i].height});
  }
  return areas;
}

}  // namespace vantorix::platform::linux
