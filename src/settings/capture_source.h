#pragma once

#include "common/json/json.h"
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

// Read whole first, then interpreted by its tag; a failure is placed after the whole value.
template <>
struct Codec<settings::CaptureSource> {
  static std::string expected() { return "internally tagged enum CaptureSource"; }
  template <class Reader>
  static bool read(Reader& r, settings::CaptureSource& out) {
    Value whole;
    if (!r.read_value(whole)) return false;
    auto source = settings::read_capture_source(whole);
    if (!source) return r.fail(source.error().message());
    out = *std::move(source);
    return true;
  }
};

}  // namespace vantorix::common::json
