#pragma once

#include "platform/accessibility.h"

#include <memory>
#include <string>

namespace vantorix::platform::linux {

class AtspiBus;
class AtspiFocus;

// The accessibility tree of an X11 desktop through AT-SPI2 on the accessibility bus, spoken over
// a D-Bus connection of its own with synchronous calls, so that nothing here runs on, or waits
// for, the desktop host's GLib loop. The element at a point: the top-level window under it by
// X11 stacking order, its application by _NET_WM_PID, that application's frame there, then the
// deepest child at the point. The focused element is the one the latest AT-SPI focus event named.
// AT-SPI roles, states and relations are read into the role vocabulary of accessibility.h
// through one table.
// Thread-safe: the connection is opened once and GDBus serialises the calls.
class AtspiAccessibility final : public Accessibility {
 public:
  explicit AtspiAccessibility(std::string display_name = {});
  ~AtspiAccessibility() override;

  bool is_allowed() override;
  bool request_allowed() override;
  std::optional<AccessibleElement> element_at(Point point, std::chrono::milliseconds reply_timeout) override;
  std::optional<AccessibleElement> focused_element(std::chrono::milliseconds reply_timeout) override;
  std::optional<FrontmostApplication> frontmost_application() override;

 private:
  std::string display_name_;
  std::unique_ptr<AtspiBus> bus_;
  std::unique_ptr<AtspiFocus> focus_;
};

}  // namespace vantorix::platform::linux
