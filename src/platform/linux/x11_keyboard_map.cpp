#include "platform/linux/x11_keyboard_map.h"

#include "platform/linux/xcb_handles.h"

#include <array>

namespace vantorix::platform::linux {

namespace {

// Key syms of X11's keysymdef.h, for the keys that are not letters, digits or function keys.
struct NamedKeysym {
  std::string_view key;
  xcb_keysym_t keysym;
};
constexpr std::array<NamedKeysym, 25> kNamedKeysyms = {
    {{"Backquote", 0x0060}, {"Backslash", 0x005c}, {"BracketLeft", 0x005b}, {"BracketRight", 0x005d},
     {"Comma", 0x002c},     {"Equal", 0x003d},     {"Minus", 0x002d},       {"Period", 0x002e},
     {"Quote", 0x0027},     {"Semicolon", 0x003b}, {"Slash", 0x002f},       {"Backspace", 0xff08},
     {"Enter", 0xff0d},     {"Space", 0x0020},     {"Tab", 0xff09},         {"Delete", 0xffff},
     {"End", 0xff57},       {"Home", 0xff50},      {"PageDown", 0xff56},    {"PageUp", 0xff55},
     {"ArrowDown", 0xff54}, {"ArrowLeft", 0xff51}, {"ArrowRight", 0xff53},  {"ArrowUp", 0xff52},
     {"Escape", 0xff1b}}};

constexpr xcb_keysym_t kF1 = 0xffbe;
constexpr xcb_keysym_t kKeypad0 = 0xffb0;
constexpr xcb_keysym_t kNumLock = 0xff7f;
constexpr xcb_keysym_t kAltLeft = 0xffe9;
constexpr xcb_keysym_t kAltRight = 0xffea;
constexpr xcb_keysym_t kMetaLeft = 0xffe7;
constexpr xcb_keysym_t kSuperLeft = 0xffeb;
constexpr xcb_keysym_t kSuperRight = 0xffec;

std::optional<int> number_after(std::string_view key, std::string_view word) {
  if (!key.starts_with(word) || key.size() == word.size()) return std::nullopt;
  int value = 0;
  for (char c : key.substr(word.size())) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<xcb_keysym_t> keysym_of(std::string_view key) {
  if (key.size() == 4 && key.starts_with("Key") && key[3] >= 'A' && key[3] <= 'Z') {
    return static_cast<xcb_keysym_t>('a' + (key[3] - 'A'));
  }
  if (auto digit = number_after(key, "Digit"); digit && *digit <= 9) return static_cast<xcb_keysym_t>('0' + *digit);
  if (auto keypad = number_after(key, "Numpad"); keypad && *keypad <= 9) {
    return kKeypad0 + static_cast<xcb_keysym_t>(*keypad);
  }
  if (auto function = number_after(key, "F"); function && *function >= 1 && *function <= 35) {
    return kF1 + static_cast<xcb_keysym_t>(*function - 1);
  }
  for (const auto& named : kNamedKeysyms) {
    if (named.key == key) return named.keysym;
  }
  return std::nullopt;
}

KeyboardMap KeyboardMap::read(xcb_connection_t* connection) {
  KeyboardMap map;
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
  auto keyboard_cookie = xcb_get_keyboard_mapping(connection, setup->min_keycode, count);
  auto modifier_cookie = xcb_get_modifier_mapping(connection);
  if (auto keyboard = reply(xcb_get_keyboard_mapping_reply, connection, keyboard_cookie)) {
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(keyboard.get());
    map.keysyms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(keyboard.get()));
    map.first_keycode_ = setup->min_keycode;
    map.per_keycode_ = keyboard->keysyms_per_keycode;
  }
  auto modifiers = reply(xcb_get_modifier_mapping_reply, connection, modifier_cookie);
  if (!modifiers || map.per_keycode_ == 0) return map;

  // Eight modifier rows (Shift, Lock, Control, Mod1 … Mod5), each with the same number of keys.
  const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(modifiers.get());
  const int per_modifier = modifiers->keycodes_per_modifier;
  const auto row_holds = [&](int row, std::initializer_list<xcb_keysym_t> wanted) {
    for (int i = 0; i < per_modifier; ++i) {
      const xcb_keycode_t keycode = keys[row * per_modifier + i];
      if (keycode < map.first_keycode_) continue;
      const std::size_t base = static_cast<std::size_t>(keycode - map.first_keycode_) * map.per_keycode_;
      for (std::size_t level = 0; level < map.per_keycode_ && base + level < map.keysyms_.size(); ++level) {
        for (xcb_keysym_t sym : wanted) {
          if (map.keysyms_[base + level] == sym) return true;
        }
      }
    }
    return false;
  };
  for (int row = 3; row < 8; ++row) {
    const auto mask = static_cast<std::uint16_t>(1u << row);
    if (row_holds(row, {kNumLock})) map.num_lock_ = mask;
    if (row_holds(row, {kAltLeft, kAltRight, kMetaLeft})) map.alt_ = mask;
    if (row_holds(row, {kSuperLeft, kSuperRight})) map.super_ = mask;
  }
  return map;
}

std::optional<xcb_keycode_t> KeyboardMap::keycode_of(std::string_view key) const {
  const auto wanted = keysym_of(key);
  if (!wanted || per_keycode_ == 0) return std::nullopt;
  // The key that gives the sym with the fewest modifiers wins: "2" before the "@" above it.
  for (std::size_t level = 0; level < per_keycode_; ++level) {
    for (std::size_t index = level; index < keysyms_.size(); index += per_keycode_) {
      if (keysyms_[index] == *wanted) return static_cast<xcb_keycode_t>(first_keycode_ + index / per_keycode_);
    }
  }
  return std::nullopt;
}

std::uint16_t KeyboardMap::modifier_mask(const Accelerator& accelerator) const {
  std::uint16_t mask = 0;
  if (accelerator.has(Modifier::Shift)) mask |= XCB_MOD_MASK_SHIFT;
  if (accelerator.has(Modifier::Control)) mask |= XCB_MOD_MASK_CONTROL;
  if (accelerator.has(Modifier::Alt)) mask |= alt_;
  if (accelerator.has(Modifier::Super)) mask |= super_;
  return mask;
}

std::uint16_t KeyboardMap::combination_mask() const {
  return static_cast<std::uint16_t>(XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | alt_ | super_);
}

}  // namespace vantorix::platform::linux
