#pragma once

#include "platform/geometry.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

// The keys the user presses anywhere on the desktop, for the keystroke log of a recording, and
// the mouse buttons with them, for the steps of a guide capture. Listening only: nothing is
// grabbed, delayed or changed for the applications.
namespace vantorix::platform {

// Bits of KeyPress::modifiers.
inline constexpr std::uint32_t kShiftModifier = 0x20000;
inline constexpr std::uint32_t kControlModifier = 0x40000;
inline constexpr std::uint32_t kOptionModifier = 0x80000;    // Alt
inline constexpr std::uint32_t kCommandModifier = 0x100000;  // Super (the logo key)

// Virtual key codes number the keys by their place on the keyboard, whatever the layout, in the
// numbering the keystroke labels use (0x24 Return, 0x31 Space, 0x7E Up arrow and so on).
struct KeyPress {
  std::chrono::steady_clock::time_point at{};
  std::uint16_t key_code = 0xFFFF;     // 0xFFFF: a key without a virtual code
  std::uint32_t modifiers = 0;         // the modifiers held while it was pressed
  bool is_repeat = false;              // the key was already down: the keyboard repeats it
  std::optional<std::string> typed{};  // what the press typed with those modifiers, in the layout
  std::optional<std::string> plain{};  // what the key types with no modifier at all
  // Another client holds the keyboard (a password prompt, a locked screen): what is typed is secret.
  bool is_secure_input = false;

  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

enum class MouseButton { Left, Right };

// A press or release of the left or right mouse button.
struct ButtonEvent {
  // When the desktop says the button went down or up; when it was heard where the desktop's
  // time stamps do not read on the steady clock.
  std::chrono::steady_clock::time_point at{};
  MouseButton button = MouseButton::Left;
  bool is_press = true;
  Point position{};  // the pointer in global points
  // Presses: 1, or 2, 3, … for a press of the same button soon enough after the previous one, near
  // enough to it. Releases: 0.
  std::uint32_t click_count = 0;

  friend bool operator==(const ButtonEvent&, const ButtonEvent&) = default;
};

// What listen_input() hears.
struct InputListening {
  bool has_keys = false;
  bool has_buttons = false;
  // Why neither comes when the desktop refuses them to every application (a Wayland session); the
  // buttons then cannot be read from the pointer either.
  std::string refusal{};

  friend bool operator==(const InputListening&, const InputListening&) = default;
};

struct InputHandlers {
  std::function<void(const KeyPress&)> on_key;
  std::function<void(const ButtonEvent&)> on_button;
};

// What the accessibility tree says of the control that has the keyboard focus.
enum class FocusedField { Text, Password, Unknown };

// Thread-safe: each listen() runs on its caller's thread with its own connection.
class KeyEvents {
 public:
  virtual ~KeyEvents() = default;

  // Listens on the calling thread until `stop` is requested (noticed within 200 ms). `ready` is
  // called once first: true when key presses will come, false when they cannot (no display, no
  // access), in which case listen() returns at once. Then `on_press` gets every key press as it
  // happens, on this thread.
  virtual void listen(std::stop_token stop, const std::function<void(bool)>& ready,
                      const std::function<void(const KeyPress&)>& on_press) = 0;

  // As listen(), for the mouse buttons and, with `with_keys`, the keys too. `ready` says which of
  // them will come; with neither, listen_input() returns at once.
  virtual void listen_input(std::stop_token stop, bool with_keys, const std::function<void(InputListening)>& ready,
                            const InputHandlers& handlers) = 0;

  // Asked from inside `on_press`, only before typed text is logged: whether the focused control
  // is known to be no password field. Unknown when the desktop cannot say.
  virtual FocusedField focused_field() = 0;
};

}  // namespace vantorix::platform
