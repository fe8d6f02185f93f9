#include "platform/linux/x11_display_layout.h"

#include <xcb/randr.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace vantorix::platform::linux {

namespace {

// Connector names that laptops and tablets give their own panels.
bool is_builtin_connector(std::string_view name) {
  constexpr std::array<std::string_view, 3> kBuiltin = {"eDP", "LVDS", "DSI"};
  for (auto prefix : kBuiltin) {
    if (name.starts_with(prefix)) return true;
  }
  return false;
}

DisplayLayout whole_screen(const X11Connection& connection) {
  const auto& screen = connection.screen();
  DisplayInfo display{.id = connection.root(),
                      .bounds = {0, 0, static_cast<double>(screen.width_in_pixels),
                                 static_cast<double>(screen.height_in_pixels)},
                      .pixel_scale = 1.0,
                      .is_builtin = false};
  return {.displays = {display}, .main_display_id = display.id};
}

}  // namespace

DisplayLayout read_display_layout(const X11Connection& connection) {
  if (!connection.is_alive()) return {};
  if (!connection.has_randr()) return whole_screen(connection);
  xcb_connection_t* c = connection.get();
  auto monitors = reply(xcb_randr_get_monitors_reply, c, xcb_randr_get_monitors(c, connection.root(), 1));
  if (!monitors || monitors->nMonitors == 0) return whole_screen(connection);

  struct Pending {
    DisplayInfo display;
    bool is_primary;
    std::optional<xcb_randr_get_output_info_cookie_t> output_info;
  };
  std::vector<Pending> pending;
  auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get());
  for (; it.rem > 0; xcb_randr_monitor_info_next(&it)) {
    const xcb_randr_monitor_info_t& monitor = *it.data;
    if (monitor.width == 0 || monitor.height == 0) continue;  // a monitor being unplugged
    Pending entry{.display = {.id = monitor.name,
                              .bounds = {static_cast<double>(monitor.x), static_cast<double>(monitor.y),
                                         static_cast<double>(monitor.width), static_cast<double>(monitor.height)},
                              .pixel_scale = 1.0,
                              .is_builtin = false},
                  .is_primary = monitor.primary != 0,
                  .output_info = std::nullopt};
    if (xcb_randr_monitor_info_outputs_length(&monitor) > 0) {
      xcb_randr_output_t output = xcb_randr_monitor_info_outputs(&monitor)[0];
      entry.display.id = output;
      entry.output_info = xcb_randr_get_output_info(c, output, XCB_CURRENT_TIME);
    }
    pending.push_back(entry);
  }

  DisplayLayout layout;
  for (auto& entry : pending) {
    if (entry.output_info) {
      if (auto info = reply(xcb_randr_get_output_info_reply, c, *entry.output_info)) {
        std::string_view name(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
                              static_cast<std::size_t>(xcb_randr_get_output_info_name_length(info.get())));
        entry.display.is_builtin = is_builtin_connector(name);
      }
    }
    if (entry.is_primary && !layout.main_display_id) layout.main_display_id = entry.display.id;
    layout.displays.push_back(entry.display);
  }
  if (layout.displays.empty()) return whole_screen(connection);
  if (!layout.main_display_id) layout.main_display_id = layout.displays.front().id;
  return layout;
}

}  // namespace vantorix::platform::linux
