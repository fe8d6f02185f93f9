#pragma once

#include "common/json/json.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::settings {

namespace json = common::json;

// An area the user drew on one display, in points from that display's top-left corner, with
// the exact pixel size the area settings ask for when there is one. No range checks: the
// record's users apply their own limits.
struct AreaSelection {
  std::uint32_t display_id = 0;
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  std::optional<std::uint32_t> pixel_width;
  std::optional<std::uint32_t> pixel_height;

  friend bool operator==(const AreaSelection&, const AreaSelection&) = default;
};

constexpr auto json_record(json::Tag<AreaSelection>) {
  return json::record<AreaSelection>("AreaSelection",
                                     json::required("displayId", &AreaSelection::display_id),
                                     json::required("x", &AreaSelection::x),
                                     json::required("y", &AreaSelection::y),
                                     json::required("width", &AreaSelection::width),
                                     json::required("height", &AreaSelection::height),
                                     json::defaulted("pixelWidth", &AreaSelection::pixel_width).left_out_when_none(),
                                     json::defaulted("pixelHeight", &AreaSelection::pixel_height).left_out_when_none());
}

// One remembered position of the recorder bar, in points.
struct BarPosition {
  double x = 0;
  double y = 0;

  friend bool operator==(const BarPosition&, const BarPosition&) = default;
};

constexpr auto json_record(json::Tag<BarPosition>) {
  return json::record<BarPosition>("BarPosition", json::required("x", &BarPosition::x),
                                   json::required("y", &BarPosition::y));
}

using BarPositions = std::map<std::string, BarPosition, std::less<>>;

// JSON null gives none; an object or an array gives an area.
json::ReadResult<std::optional<AreaSelection>> read_area_selection_value(const json::Value& value);
json::ReadResult<AreaSelection> read_area_selection_json(std::string_view text);
// An object from any text to a position, ordered by key bytes; a repeated key keeps its last value.
json::ReadResult<BarPositions> read_bar_positions_json(std::string_view text);

}  // namespace vantorix::settings
