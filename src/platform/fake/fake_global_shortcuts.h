#pragma once

#include "common/guarded.h"
#include "platform/global_shortcuts.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace vantorix::platform::fake {

// Global shortcuts that a test drives: it refuses the combinations it is told to, records every
// registration in order, and press() / release() stand for the user's keys (delivered only for
// registered combinations, as the desktop would).
// Thread-safe; the handler runs on the caller of press() or release().
class FakeGlobalShortcuts final : public GlobalShortcuts {
 public:
  void set_handler(Handler handler) override;
  common::Result<void> register_shortcut(const Accelerator& accelerator) override;
  void unregister_all() override;

  // Script: registering this combination fails from now on, as if another application held it.
  void refuse(const Accelerator& accelerator);
  // Observe: the canonical texts registered now, and every registration asked for in order.
  std::vector<std::string> registered() const;
  std::vector<std::string> requested() const;
  int unregister_all_count() const;

  // The user presses or releases the combination; false when it is not registered.
  bool press(const Accelerator& accelerator);
  bool release(const Accelerator& accelerator);

 private:
  bool deliver(const Accelerator& accelerator, KeyState state);

  struct State {
    Handler handler;
    std::set<std::uint32_t> refused;
    std::vector<Accelerator> registered;
    std::vector<std::string> requested;
    int unregister_all_count = 0;
  };
  mutable common::Guarded<State> state_;
};

}  // namespace vantorix::platform::fake
