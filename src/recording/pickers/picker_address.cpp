/*
 * Turns the desktop layout and a starting area into the text that each picker window is opened
 * with. picker_displays first narrows the active ids to displays with a usable size, and
 * picker_addresses then builds one fragment for each of them. Every fragment carries the same
 * display list, area and purpose; only the display id, and the label made from it, differ. All
 * coordinates and scales go through query_number, so they share one notation.
 */
#include "recording/pickers/picker_address.h"

#include "recording/pickers/area_picker.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace vantorix::recording {
namespace {

constexpr std::array<std::string_view, 3> kPassedPurposes = {"screenshot", "scrolling", "text"};

const PickerDisplay* find(std::span<const PickerDisplay> displays, std::uint32_t id) {
  auto it = std::find_if(displays.begin(), displays.end(), [&](const PickerDisplay& d) { return d.id == id; });
  return it == displays.end() ? nullptr : &*it;
}

// Six comma-separated fields a display, with ";" between displays: id 1 at 0,0 with 1512 × 982
// points and scale 2 becomes "1,0,0,1512,982,2".
std::string displays_value(std::span<const PickerDisplay> displays) {
  std::string value;
  for (const PickerDisplay& display : displays) {
    if (!value.empty()) value += ';';
    value += std::to_string(display.id) + ',' + query_number(display.bounds.x) + ',' + query_number(display.bounds.y) +
             ',' + query_number(display.bounds.width) + ',' + query_number(display.bounds.height) + ',' +
             query_number(display.scale);
  }
  return value;
}

}  // namespace

double display_backing_scale(const platform::DisplayLayout& layout, std::uint32_t id) {
  for (const auto& display : layout.displays) {
    if (display.id != id) continue;
    // Also false for NaN: a scale the desktop cannot state counts as one pixel per point.
    return display.pixel_scale > 1.0 && std::isfinite(display.pixel_scale) ? display.pixel_scale : 1.0;
  }
  return 1.0;
}

std::vector<PickerDisplay> picker_displays(const platform::DisplayLayout& layout,
                                           std::span<const std::uint32_t> active_ids) {
  std::vector<PickerDisplay> displays;
  for (std::uint32_t id : active_ids) {
    auto it = std::find_if(layout.displays.begin(), layout.displays.end(),
                           [&](const platform::DisplayInfo& d) { return d.id == id; });
    // An active id that the layout does not know is skipped, so the result can be shorter than
    // active_ids.
    if (it == layout.displays.end()) continue;
    // Written as negated comparisons so that a NaN side is rejected along with zero and negative
    // ones.
    if (!(it->bounds.width > 0) || !(it->bounds.height > 0)) continue;
    displays.push_back({id, it->bounds, display_backing_scale(layout, id)});
  }
  return displays;
}

// Infinities and NaN have no decimal form, so they are written as 0 and the address stays
// parseable as numbers.
std::string query_number(double value) {
  if (!std::isfinite(value)) return "0";
  if (value == 0) return "0";  // also for -0
  // Fixed notation with no precision gives the shortest digits that read back to the value.
  std::array<char, 400> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  (void)ec;  // 400 characters hold any finite double in fixed notation
  return std::string(buffer.data(), end);
}

std::vector<PickerAddress> picker_addresses(std::span<const PickerDisplay> displays,
                                            const std::optional<InitialArea>& initial,
                                            std::optional<std::string_view> purpose) {
  const std::string all = displays_value(displays);
  std::string area_part;
  bool is_restored = false;
  if (initial) {
    // The area is stored relative to its display, so the display's origin is added to get desktop
    // coordinates: x 100 on a display whose bounds start at -1440 gives gx=-1340. Width and height
    // need no shift.
    if (const PickerDisplay* owner = find(displays, initial->area.display_id)) {
      const settings::AreaSelection& area = initial->area;
      area_part = "&gx=" + query_number(owner->bounds.x + area.x) + "&gy=" + query_number(owner->bounds.y + area.y) +
                  "&gw=" + query_number(area.width) + "&gh=" + query_number(area.height);
      // Set only once the owning display was found, so "&restored=1" cannot appear without an area
      // beside it.
      is_restored = initial->is_from_memory;
    }
  }
  std::string purpose_part;
  // Only these fixed words reach the address. They are plain lower-case letters, so the purpose
  // needs no escaping; another value is dropped without an error.
  if (purpose && std::find(kPassedPurposes.begin(), kPassedPurposes.end(), *purpose) != kPassedPurposes.end()) {
    purpose_part = "&purpose=" + std::string(*purpose);
  }

  std::vector<PickerAddress> addresses;
  for (const PickerDisplay& display : displays) {
    const std::string id = std::to_string(display.id);
    std::string fragment = "area-picker?display=" + id + "&displays=" + all + area_part + purpose_part;
    if (is_restored) fragment += "&restored=1";
    addresses.push_back({std::string(kAreaPickerPrefix) + id, display, std::move(fragment)});
  }
  return addresses;
}

}  // namespace vantorix::recording
