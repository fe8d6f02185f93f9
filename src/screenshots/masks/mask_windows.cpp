/*
 * Works out the mask windows for a capture as plain values and opens none itself.
 * plan_mask_windows looks up each active display in the layout, and mask_fragment turns the
 * optional hole into the text the page receives.
 */
#include "screenshots/masks/mask_windows.h"

#include "common/json/number_format.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace vantorix::screenshots {
namespace {

constexpr std::string_view kMaskFragment = "recording-mask";

// The shortest decimal text of the number: whole numbers without a fraction.
void append_number(std::string& out, double value) {
  // Below 1e15 a whole double converts to a 64-bit integer exactly, so 100.0 becomes "100", while
  // 80.5 takes the other branch. The finite test comes first because casting NaN or infinity to an
  // integer is undefined.
  if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15) {
    common::json::append_signed(out, static_cast<std::int64_t>(value));
  } else {
    common::json::append_float(out, value);
  }
}

}  // namespace

std::string mask_fragment(const std::optional<platform::Rect>& hole) {
  std::string fragment(kMaskFragment);
  if (!hole) return fragment;
  fragment += "?hole=";
  append_number(fragment, hole->x);
  fragment += ',';
  append_number(fragment, hole->y);
  fragment += ',';
  append_number(fragment, hole->width);
  fragment += ',';
  append_number(fragment, hole->height);
  return fragment;
}

std::vector<MaskWindow> plan_mask_windows(const settings::CaptureSource& source, const platform::DisplayLayout& layout,
                                          const std::vector<std::uint32_t>& active_ids) {
  if (std::holds_alternative<settings::WindowTarget>(source.target)) return {};
  const auto* display = std::get_if<settings::DisplayTarget>(&source.target);
  const auto* area = std::get_if<settings::AreaSelection>(&source.target);
  std::vector<MaskWindow> masks;
  for (std::uint32_t id : active_ids) {
    if (display != nullptr && display->display_id == id) continue;
    const auto found =
        std::ranges::find_if(layout.displays, [&](const platform::DisplayInfo& d) { return d.id == id; });
    // The negated comparisons also reject a NaN size, which "<= 0" would let through.
    if (found == layout.displays.end() || !(found->bounds.width > 0) || !(found->bounds.height > 0)) continue;
    std::optional<platform::Rect> hole;
    // For an area at 10,20 sized 300 by 200 on display 2, that display's fragment is
    // "recording-mask?hole=10,20,300,200"; the other displays get plain "recording-mask".
    if (area != nullptr && area->display_id == id) hole = platform::Rect{area->x, area->y, area->width, area->height};
    masks.push_back({std::string(kRecordingMaskPrefix) + std::to_string(id), mask_fragment(hole), found->bounds});
  }
  return masks;
}

}  // namespace vantorix::screenshots
