#pragma once

#include "common/json/json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantorix::screenshots {

namespace json = common::json;

// One report of a scrolling capture to its control window (written compact).
struct ScrollProgress {
  std::uint64_t height = 0;  // rows stitched so far
  std::uint32_t width = 0;   // of the frame just grabbed; 0 in an error report
  // "starting", "scrolling", "idle", "lost", "full", "end" or "error"
  std::string status;
  bool is_auto = false;
  std::optional<std::string> message;  // the error's text; null otherwise

  friend bool operator==(const ScrollProgress&, const ScrollProgress&) = default;
};

constexpr auto json_record(json::Tag<ScrollProgress>) {
  using P = ScrollProgress;
  return json::record<P>("ScrollProgress", json::required("height", &P::height), json::required("width", &P::width),
                         json::required("status", &P::status), json::required("auto", &P::is_auto),
                         json::optional("message", &P::message));
}

}  // namespace vantorix::screenshots
