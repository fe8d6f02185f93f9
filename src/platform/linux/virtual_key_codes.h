#pragma once

#include <cstdint>
#include <optional>

namespace vantorix::platform::linux {

// The virtual key code (KeyPress::key_code) of a key by its evdev code (an X key code minus 8),
// for the keys of a standard keyboard; none for others. The numbering follows the keys' places,
// so Return, the arrows and F1 keep one code whatever the layout.
std::optional<std::uint16_t> virtual_key_code(std::uint32_t evdev_code);

// Whether the key sym is a modifier (Shift, Control, Alt, Super, Caps Lock, the level shifts):
// such keys change other presses and make no badge of their own.
bool is_modifier_keysym(std::uint32_t keysym);

}  // namespace vantorix::platform::linux
