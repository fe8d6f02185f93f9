/*
 * Takes a snapshot of the displays over a short-lived Wayland connection of its own. The registry
 * listener binds each suitable wl_output and the output listener fills in its record during the
 * round trips. Only afterwards are the records turned into a DisplayLayout and the connection
 * closed.
 */
#include "platform/linux/wayland_display_layout.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vantorix::platform::linux {

namespace {

// wl_output version 2 brings the scale and the done event.
constexpr std::uint32_t kOutputVersion = 2;

// A width or height still at 0 means that no current mode has arrived, and such an output is left
// out of the layout.
struct Output {
  std::uint32_t name = 0;
  wl_output* proxy = nullptr;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;  // of the current mode, in pixels
  std::int32_t height = 0;
  std::int32_t scale = 1;
};

// Listeners keep raw pointers to the records, so each is allocated separately and stays in place
// when the vector grows.
struct Outputs {
  std::vector<std::unique_ptr<Output>> list;
};

void on_geometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t, std::int32_t,
                 const char*, const char*, std::int32_t) {
  auto* output = static_cast<Output*>(data);
  output->x = x;
  output->y = y;
}

void on_mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t) {
  // An output may list several modes; only the one in use gives its size.
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  auto* output = static_cast<Output*>(data);
  output->width = width;
  output->height = height;
}

// Nothing to do, as the records are read only after the round trips. The handler must still exist,
// because libwayland aborts on an event whose handler is null.
void on_done(void*, wl_output*) {}

// At least 1, because the layout divides by it.
void on_scale(void* data, wl_output*, std::int32_t factor) { static_cast<Output*>(data)->scale = std::max(1, factor); }

// Bound at version 2: the later name and description events never come.
const wl_output_listener kOutputListener{.geometry = &on_geometry,
                                         .mode = &on_mode,
                                         .done = &on_done,
                                         .scale = &on_scale,
                                         .name = nullptr,
                                         .description = nullptr};

void on_global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
  if (std::string_view(interface) != wl_output_interface.name || version < kOutputVersion) return;
  auto output = std::make_unique<Output>();
  output->name = name;
  output->proxy = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, kOutputVersion));
  // Attached in the same callback as the bind, before the output's first events can be dispatched.
  wl_output_add_listener(output->proxy, &kOutputListener, output.get());
  static_cast<Outputs*>(data)->list.push_back(std::move(output));
}

void on_global_remove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener{.global = &on_global, .global_remove = &on_global_remove};

}  // namespace

DisplayLayout read_wayland_display_layout() {
  // A null name selects the display from the environment. Without a connection the result is an
  // empty layout.
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return {};
  Outputs outputs;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &outputs);
  // The first round trip announces the outputs, the second brings their geometry and modes.
  const bool answered = wl_display_roundtrip(display) >= 0 && wl_display_roundtrip(display) >= 0;
  DisplayLayout layout;
  // Runs even when a round trip failed, because the outputs bound so far must still be destroyed.
  for (const auto& output : outputs.list) {
    if (answered && output->width > 0 && output->height > 0) {
      layout.displays.push_back(
          DisplayInfo{.id = output->name,
                      .bounds = Rect{double(output->x), double(output->y), double(output->width) / output->scale,
                                     double(output->height) / output->scale},
                      .pixel_scale = double(output->scale),
                      .is_builtin = false});
    }
    wl_output_destroy(output->proxy);
  }
  // Proxies belong to the connection, so the outputs and the registry go before the disconnect.
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  // The first usable output in the order of announcement counts as the main one.
  if (!layout.displays.empty()) layout.main_display_id = layout.displays.front().id;
  return layout;
}

}  // namespace vantorix::platform::linux
