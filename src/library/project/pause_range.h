#pragma once

#include "common/json/json.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantorix::library {

// One pause made while recording, in milliseconds of recording time. Stored as the JSON array
// [start, end] of two unsigned integers, nothing more and nothing less.
struct PauseRange {
  std::uint64_t start_ms = 0;
  std::uint64_t end_ms = 0;

  friend bool operator==(const PauseRange&, const PauseRange&) = default;
};

}  // namespace vantorix::library

namespace vantorix::common::json {

template <>
struct Codec<library::PauseRange> {
  static std::string expected() { return "an array of length 2"; }

  template <class Reader>
  static bool read(Reader& r, library::PauseRange& out) {
    if (r.peek() != Shape::Array) return r.fail_invalid_type(expected());
    if (!r.enter_array()) return false;
    std::uint64_t* const parts[] = {&out.start_ms, &out.end_ms};
    for (std::size_t i = 0; i < 2; ++i) {
      bool has = false;
      if (!r.next_element(has)) return false;
      if (!has) return r.fail(messages::invalid_length(i, expected()));
      if (!Codec<std::uint64_t>::read(r, *parts[i])) return false;
    }
    bool has = false;
    if (!r.next_element(has)) return false;
    return !has || r.fail_extra_element(2);
  }

  static void write(Writer& w, const library::PauseRange& range) {
    w.begin_array();
    w.unsigned_integer(range.start_ms);
    w.unsigned_integer(range.end_ms);
    w.end_array();
  }
};

}  // namespace vantorix::common::json
