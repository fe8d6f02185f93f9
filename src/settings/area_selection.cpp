/*
 * Binds the JSON readers to the area and bar position types, so the json_record descriptions in
 * the header decide which keys must be present.
 */
#include "settings/area_selection.h"

namespace vantorix::settings {

json::ReadResult<std::optional<AreaSelection>> read_area_selection_value(const json::Value& value) {
  return json::from_value<std::optional<AreaSelection>>(value);
}

json::ReadResult<AreaSelection> read_area_selection_json(std::string_view text) {
  return json::from_text<AreaSelection>(text);
}

json::ReadResult<BarPositions> read_bar_positions_json(std::string_view text) {
  return json::from_text<BarPositions>(text);
}

}  // namespace vantorix::settings
