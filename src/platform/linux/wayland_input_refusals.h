#pragma once

#include "platform/input_monitoring.h"
#include "platform/key_events.h"
#include "platform/synthetic_input.h"

#include <string_view>

namespace vantorix::platform::linux {

// Why a Wayland session gives none of these: a client hears keys and clicks only over its own
// windows, and may not post input to others.
inline constexpr std::string_view kNoWaylandInputListening =
    "Wayland lets no application hear the keys and clicks given to other applications";
inline constexpr std::string_view kNoWaylandSyntheticInput =
    "Wayland lets no application move the pointer or scroll other applications' windows";

// Keystroke and click logs on Wayland: never allowed; asking says why on the log.
// Thread-safe: holds no state.
class WaylandInputMonitoring final : public InputMonitoring {
 public:
  bool has_access() override { return false; }
  void request_access() override;
};

// Key and button listening on Wayland: every listen reports at once that nothing will come.
// Thread-safe: holds no state.
class WaylandKeyEvents final : public KeyEvents {
 public:
  void listen(std::stop_token stop, const std::function<void(bool)>& ready,
              const std::function<void(const KeyPress&)>& on_press) override;
  void listen_input(std::stop_token stop, bool with_keys, const std::function<void(InputListening)>& ready,
                    const InputHandlers& handlers) override;
  FocusedField focused_field() override { return FocusedField::Unknown; }
};

// The scrolling capture's own scrolling on Wayland: never trusted; posts fail with the reason.
// Thread-safe: holds no state.
class WaylandSyntheticInput final : public SyntheticInput {
 public:
  bool is_trusted() override { return false; }
  bool request_trust() override;
  common::Result<void> warp_pointer(Point to) override;
  common::Result<void> post_scroll(Point at, std::int32_t delta_pixels) override;
};

}  // namespace vantorix::platform::linux
