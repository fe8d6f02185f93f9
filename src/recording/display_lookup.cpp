#include "recording/display_lookup.h"

#include "recording/display_list.h"

#include <algorithm>
#include <vector>

namespace vantorix::recording {
namespace {

const platform::DisplayInfo* find(const platform::DisplayLayout& layout, std::uint32_t id) {
  auto it = std::find_if(layout.displays.begin(), layout.displays.end(),
                         [&](const platform::DisplayInfo& d) { return d.id == id; });
  return it == layout.displays.end() ? nullptr : &*it;
}

}  // namespace

std::optional<platform::Rect> display_bounds(const platform::DisplayLayout& layout, std::uint32_t id) {
  const platform::DisplayInfo* display = find(layout, id);
  if (display == nullptr) return std::nullopt;
  return display->bounds;
}

std::optional<platform::DisplayInfo> display_in_use(const platform::DisplayLayout& layout, platform::Pointer& pointer) {
  std::vector<std::uint32_t> ids;
  for (const auto& display : layout.displays) {
    if (ids.size() == kMaxActiveDisplays) break;
    ids.push_back(display.id);
  }
  const auto id = display_under_cursor(layout, pointer, ids);
  if (id) return *find(layout, *id);
  if (layout.main_display_id) {
    if (const auto* main = find(layout, *layout.main_display_id)) return *main;
  }
  return std::nullopt;
}

}  // namespace vantorix::recording
