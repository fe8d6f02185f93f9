#pragma once

#include "common/guarded.h"
#include "platform/accessibility.h"

#include <string>
#include <vector>

namespace vantorix::platform::fake {

// An accessibility tree that a test lays out: elements over areas of the screen, front first, an
// element with the focus and the active application. Each question is recorded.
// Thread-safe.
class FakeAccessibility final : public Accessibility {
 public:
  struct Region {
    Rect area;
    AccessibleElement element;
  };

  // Script.
  void set_allowed(bool is_allowed);
  // What request_allowed() turns the permission into.
  void set_request_answer(bool is_allowed);
  void set_regions(std::vector<Region> regions);
  void set_focused(std::optional<AccessibleElement> element);
  void set_frontmost(std::optional<FrontmostApplication> application);

  // Observation: "element_at", "focused_element", "frontmost_application", "request_allowed".
  std::vector<std::string> calls() const;

  bool is_allowed() override;
  bool request_allowed() override;
  std::optional<AccessibleElement> element_at(Point point, std::chrono::milliseconds reply_timeout) override;
  std::optional<AccessibleElement> focused_element(std::chrono::milliseconds reply_timeout) override;
  std::optional<FrontmostApplication> frontmost_application() override;

 private:
  struct State {
    bool is_allowed = true;
    bool request_answer = true;
    std::vector<Region> regions;
    std::optional<AccessibleElement> focused;
    std::optional<FrontmostApplication> frontmost;
    std::vector<std::string> calls;
  };
  mutable common::Guarded<State> state_;
};

}  // namespace vantorix::platform::fake
