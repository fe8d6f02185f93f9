#pragma once

#include "common/json/json.h"

#include <cstdint>
#include <string>

namespace vantorix::settings {

namespace json = common::json;

// One cue of a transcript, in milliseconds from the start of the recording.
struct TimedText {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::string text;

  friend bool operator==(const TimedText&, const TimedText&) = default;
};

constexpr auto json_record(json::Tag<TimedText>) {
  return json::record<TimedText>("TimedText", json::required("start", &TimedText::start),
                                 json::required("end", &TimedText::end), json::required("text", &TimedText::text));
}

}  // namespace vantorix::settings
