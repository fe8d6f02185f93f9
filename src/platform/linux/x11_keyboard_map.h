#pragma once

#include "platform/accelerator.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vantorix::platform::linux {

// The server's keyboard as far as global shortcuts need it: which key code produces a key
// sym, and which modifier bits Alt, Super and Num Lock sit on (they vary between servers).
// A value: read it again when the server announces a new mapping.
class KeyboardMap {
 public:
  // An empty map (nothing found) when the server does not answer.
  static KeyboardMap read(xcb_connection_t* connection);

  // The key code of the key named by its KeyboardEvent code, none when no key produces it.
  std::optional<xcb_keycode_t> keycode_of(std::string_view key) const;
  // The server's modifier mask for the combination's modifiers.
  std::uint16_t modifier_mask(const Accelerator& accelerator) const;
  // Every mask bit that tells combinations apart: Shift, Control, Alt and Super.
  std::uint16_t combination_mask() const;
  std::uint16_t num_lock_mask() const { return num_lock_; }

 private:
  xcb_keycode_t first_keycode_ = 0;
  std::uint8_t per_keycode_ = 0;
  std::vector<xcb_keysym_t> keysyms_;
  std::uint16_t alt_ = XCB_MOD_MASK_1;
  std::uint16_t super_ = XCB_MOD_MASK_4;
  std::uint16_t num_lock_ = XCB_MOD_MASK_2;
};

// The X key sym that a KeyboardEvent code names on a US layout, none for an unknown code.
std::optional<xcb_keysym_t> keysym_of(std::string_view key);

}  // namespace vantorix::platform::linux
