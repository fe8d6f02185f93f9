#pragma once

#include "common/result.h"
#include "platform/global_shortcuts.h"

#include <memory>
#include <string>

namespace vantorix::platform::linux {

// Global shortcuts on X11: a key grab on the root window for each combination, in every
// variant of the lock keys (Caps Lock, Num Lock), so that the combination works whatever they
// are. A combination that another client grabbed already is refused. Presses and releases are
// read on a thread of its own; a key held down reports one press, not its repeats.
// Thread-safe. The handler runs on the reading thread.
class X11GlobalShortcuts final : public GlobalShortcuts {
 public:
  // `display_name` empty: the DISPLAY of the environment. Fails when the server cannot be reached.
  static common::Result<std::unique_ptr<X11GlobalShortcuts>> open(const std::string& display_name);
  ~X11GlobalShortcuts() override;

  void set_handler(Handler handler) override;
  common::Result<void> register_shortcut(const Accelerator& accelerator) override;
  void unregister_all() override;

  struct State;

 private:
  explicit X11GlobalShortcuts(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace vantorix::platform::linux
