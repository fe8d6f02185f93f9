#pragma once

#include "common/json/json.h"

namespace vantorix::platform {

namespace json = common::json;

// A position in global screen points.
struct Point {
  double x = 0;
  double y = 0;

  friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle in global screen points, y growing downwards.
struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  // Half-open: the right and bottom edges belong to whatever starts there.
  bool contains(Point p) const { return x <= p.x && p.x < x + width && y <= p.y && p.y < y + height; }

  friend bool operator==(const Rect&, const Rect&) = default;
};

constexpr auto json_record(json::Tag<Rect>) {
  return json::record<Rect>("Rect", json::required("x", &Rect::x), json::required("y", &Rect::y),
                            json::required("width", &Rect::width), json::required("height", &Rect::height));
}

}  // namespace vantorix::platform
