#pragma once

#include "common/result.h"
#include "platform/accelerator.h"

#include <functional>

namespace vantorix::platform {

enum class KeyState { Pressed, Released };

// A registered combination went down or up.
struct ShortcutEvent {
  Accelerator accelerator;
  KeyState state = KeyState::Pressed;
};

// System-wide key combinations: registered ones reach the handler while any application has
// the keyboard.
// Thread-safe. The handler runs on the facility's own thread; it must not block (post onwards).
class GlobalShortcuts {
 public:
  using Handler = std::function<void(const ShortcutEvent&)>;

  virtual ~GlobalShortcuts() = default;

  // Set once, before the first registration.
  virtual void set_handler(Handler handler) = 0;
  // Fails with the reason when the desktop refuses the combination (another application holds
  // it, no keyboard has that key, the session gives applications no global keys).
  // Registering a combination twice is no error.
  virtual common::Result<void> register_shortcut(const Accelerator& accelerator) = 0;
  // Releases every registered combination.
  virtual void unregister_all() = 0;
};

}  // namespace vantorix::platform
