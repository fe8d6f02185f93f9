/*
 * Describes a sample record and its nested types to the JSON codec. Each type has a constexpr
 * json_record or json_enum function beside it, taking a Tag of that type; because the Tag names a
 * type of this namespace, argument-dependent lookup can find the function from inside the codec.
 */
#pragma once

#include "common/json/json.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A record with one field of every kind the codec supports, for the codec's own tests.
namespace vantorix::test_records {

namespace json = common::json;

enum class Theme { Dark, Light };
// The names given here are the exact, case-sensitive spellings in JSON: "Dark" is refused where
// "dark" is read.
constexpr auto json_enum(json::Tag<Theme>) {
  return json::variants<Theme>({{Theme::Dark, "dark"}, {Theme::Light, "light"}});
}

enum class Corner { TopLeft, BottomRight, Center };
constexpr auto json_enum(json::Tag<Corner>) {
  return json::variants<Corner>({{Corner::TopLeft, "topLeft"}, {Corner::BottomRight, "bottom-right"}, {Corner::Center, "center"}});
}

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};
constexpr auto json_record(json::Tag<Point>) {
  return json::record<Point>("Point", json::required("x", &Point::x), json::required("y", &Point::y));
}

struct Sample {
  std::string name;
  std::uint16_t port = 47823;
  std::uint32_t count = 0;
  std::uint64_t createdAt = 0;
  double scale = 1.0;
  bool enabled = true;
  Theme theme = Theme::Dark;
  Corner corner = Corner::Center;
  // Holds any JSON tree; null until set.
  json::Value state;
  std::vector<std::string> tags;
  // Ordered by key, so the points are written in ascending order however they were inserted.
  std::map<std::string, Point, std::less<>> points;
  std::optional<std::string> note;
  std::optional<std::string> share_url;
  std::optional<Point> origin;
  friend bool operator==(const Sample&, const Sample&) = default;
};
// The order here is the order of writing and also that of the array form, so moving or adding a
// field changes the byte-exact expectations, and adding one changes the count of 14 in the length
// error. note is written as null when unset, while shareUrl is left out altogether.
constexpr auto json_record(json::Tag<Sample>) {
  return json::record<Sample>("Sample",
                              json::required("name", &Sample::name),
                              json::defaulted("port", &Sample::port),
                              json::defaulted("count", &Sample::count),
                              json::defaulted("createdAt", &Sample::createdAt),
                              json::defaulted("scale", &Sample::scale),
                              json::defaulted("enabled", &Sample::enabled),
                              json::defaulted("theme", &Sample::theme),
                              json::defaulted("corner", &Sample::corner),
                              json::defaulted("state", &Sample::state),
                              json::defaulted("tags", &Sample::tags),
                              json::defaulted("points", &Sample::points),
                              json::optional("note", &Sample::note),
                              json::defaulted("shareUrl", &Sample::share_url).left_out_when_none(),
                              json::optional("origin", &Sample::origin));
}

}  // namespace vantorix::test_records
