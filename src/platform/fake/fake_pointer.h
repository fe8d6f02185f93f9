#pragma once

#include "common/guarded.h"
#include "platform/pointer.h"

#include <optional>

namespace vantorix::platform::fake {

// A pointer that is wherever the test puts it.
// Thread-safe: the cursor log's thread reads it while the test moves it.
class FakePointer final : public Pointer {
 public:
  void move_to(std::optional<Point> position) { state_.lock_ignoring_poison()->position = position; }
  void hold(PointerButtons buttons) { state_.lock_ignoring_poison()->buttons = buttons; }

  std::optional<Point> position() override { return state_.lock_ignoring_poison()->position; }
  PointerButtons buttons() override { return state_.lock_ignoring_poison()->buttons; }

 private:
  struct State {
    std::optional<Point> position;
    PointerButtons buttons;
  };
  common::Guarded<State> state_;
};

}  // namespace vantorix::platform::fake
