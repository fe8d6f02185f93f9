#pragma once

#include "common/guarded.h"
#include "platform/pointer.h"

#include <optional>

namespace vantorix::platform::linux {

// The pointer on a Wayland desktop, where no client may ask where it is: the position that the
// running screen streams last reported in their cursor metadata, in global points. None while no
// stream runs or the portal sends no cursor positions. No buttons are ever seen held: Wayland
// tells a client only of presses on its own windows.
// Thread-safe: the streams report from their threads while the cursor log asks.
class PortalPointer final : public Pointer {
 public:
  std::optional<Point> position() override { return *position_.lock_ignoring_poison(); }
  PointerButtons buttons() override { return {}; }

  void report(Point at) { *position_.lock_ignoring_poison() = at; }
  // The stream that reported stopped: its position is no longer known.
  void forget() { position_.lock_ignoring_poison()->reset(); }

 private:
  common::Guarded<std::optional<Point>> position_;
};

}  // namespace vantorix::platform::linux
