#pragma once

#include "platform/geometry.h"
#include "platform/screen_capture.h"
#include "settings/area_selection.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Where the area-picker windows go and what each one's address tells its view.
namespace vantorix::recording {

// A display that gets a picker window.
struct PickerDisplay {
  std::uint32_t id = 0;
  platform::Rect bounds{};
  double scale = 1.0;  // pixels per point

  friend bool operator==(const PickerDisplay&, const PickerDisplay&) = default;
};

// The area a picker opens with, and whether it came from what the user chose before.
struct InitialArea {
  settings::AreaSelection area;
  bool is_from_memory = false;
};

// One picker window to open.
struct PickerAddress {
  std::string label;  // "area-picker-<display id>"
  PickerDisplay display;
  std::string fragment;  // "area-picker?display=…", the view's part of the address
};

// Pixels per point of the display `id`: its pixel scale, never below 1; 1 when the layout has no
// such display or cannot say. Asked afresh on every call.
double display_backing_scale(const platform::DisplayLayout& layout, std::uint32_t id);

// The displays of `active_ids`, in that order, that have a width and a height in the layout.
std::vector<PickerDisplay> picker_displays(const platform::DisplayLayout& layout,
                                           std::span<const std::uint32_t> active_ids);

// A number as the picker's address writes it: the shortest decimal that reads back to the same
// value, without an exponent, and without a fraction when it is whole (1512, -1440, 982.5).
std::string query_number(double value);

// One address per display, in the displays' order. The initial area is shown only when its
// display is among them; the purpose is passed only for "screenshot", "scrolling" and "text".
std::vector<PickerAddress> picker_addresses(std::span<const PickerDisplay> displays,
                                            const std::optional<InitialArea>& initial,
                                            std::optional<std::string_view> purpose);

}  // namespace vantorix::recording
