/*
 * Settles which area a picker opens with by trying sources in a fixed order and stopping at the
 * first that yields one. An area handed in wins and is not checked against the active displays. A
 * remembered one must pass is_active, so a stored display id that has gone inactive yields
 * nothing.
 */
#include "recording/pickers/initial_area.h"

#include "recording/pickers/area_picker.h"

#include <algorithm>
#include <string>

namespace vantorix::recording {
namespace {

bool is_active(std::span<const std::uint32_t> ids, std::uint32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::optional<settings::AreaSelection> remembered_for(const InitialAreaSources& sources,
                                                      std::optional<std::uint32_t> display) {
  if (!display || !is_active(sources.active_ids, *display)) return std::nullopt;
  auto it = sources.prefs->areas.find(std::to_string(*display));
  if (it == sources.prefs->areas.end()) return std::nullopt;
  return it->second;
}

}  // namespace

std::optional<InitialArea> choose_initial_area(const InitialAreaSources& sources) {
  if (sources.current) return InitialArea{*sources.current, false};
  if (!sources.is_remembered || sources.prefs == nullptr) return std::nullopt;
  if (sources.purpose == kTextPurpose) {
    const auto& text_area = sources.prefs->text_area;
    if (text_area && is_active(sources.active_ids, text_area->display_id)) return InitialArea{*text_area, true};
    // The text purpose ends here: without a usable text area it does not fall through to the
    // per-display areas.
    return std::nullopt;
  }
  auto area = remembered_for(sources, sources.display_under_cursor);
  // Also reached when the display under the pointer is active but has no stored area.
  if (!area) area = remembered_for(sources, sources.prefs->last_area_display);
  if (!area) return std::nullopt;
  return InitialArea{*area, true};
}

}  // namespace vantorix::recording
