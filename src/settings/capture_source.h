#pragma once

#include "common/json/json.h"
#include "common/json/tagged_value.h"
#include "settings/area_selection.h"

#include <cstdint>
#include <variant>

namespace vantorix::settings {

// A whole display.
struct DisplayTarget {
  std::uint32_t display_id = 0;

  friend bool operator==(const DisplayTarget&, const DisplayTarget&) = default;
};

// One window, by the id the screen-capture service reports for it.
struct WindowTarget {
  std::uint32_t window_id = 0;

  friend bool operator==(const WindowTarget&, const WindowTarget&) = default;
};

// What a capture command records or photographs. Tagged by "kind" ("display", "window",
// "area") with the variant's fields beside the tag. Only ever read.
struct CaptureSource {
  std::variant<DisplayTarget, WindowTarget, AreaSelection> target;

  friend bool operator==(const CaptureSource&, const CaptureSource&) = default;
};

// Variant bodies are named in messages as the variant of CaptureSource they belong to.
constexpr auto json_record(json::Tag<DisplayTarget>) {
  return json::record<DisplayTarget>("variant CaptureSource::Display",
                                     json::required("displayId", &DisplayTarget::display_id));
}

constexpr auto json_record(json::Tag<WindowTarget>) {
  return json::record<WindowTarget>("variant CaptureSource::Window",
                                    json::required("windowId", &WindowTarget::window_id));
}

json::ReadResult<CaptureSource> read_capture_source(const json::Value& value);

}  // namespace vantorix::settings

namespace vantorix::common::json {

// Read whole first, then interpreted by its tag.
template <>
struct Codec<settings::CaptureSource> : WholeValueReader<settings::CaptureSource, &settings::read_capture_source> {
  static std::string expected() { return "internally tagged enum CaptureSource"; }
};

}  // namespace vantorix::common::json
