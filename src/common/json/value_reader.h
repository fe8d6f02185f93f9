#pragma once

#include "common/json/error.h"
#include "common/json/text_reader.h"
#include "common/json/value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::common::json {

// Reads an already parsed tree through the same calls as TextReader, so one record reader
// serves both. Its errors carry no position. Not thread-safe; the tree must outlive the reader.
class ValueReader {
 public:
  explicit ValueReader(const Value& root) : current_(&root) {}

  Shape peek() const;

  bool read_null();
  bool read_bool(bool& out, std::string_view expected);
  bool read_number(Number& out, std::string_view expected);
  bool read_string(std::string_view& out, std::string_view expected);
  // An enumeration's text; anything but a string fails as "expected string or map".
  bool read_variant_text(std::string_view& out);

  bool enter_object();
  bool next_key(std::string_view& key, bool& has_member);
  bool enter_array();
  bool next_element(bool& has_element);

  bool read_value(Value& out);
  bool skip_value();

  bool fail_invalid_type(std::string_view expected);
  bool fail(std::string message);
  bool fail_repeated_key(std::string message) { return fail(std::move(message)); }
  bool fail_extra_element(std::size_t fields);
  bool finish() { return !failed(); }

  bool failed() const { return error_.has_value(); }
  const Error& error() const { return *error_; }
  Error take_error() { return std::move(*error_); }

 private:
  struct Frame {
    const Value* container;
    std::size_t next = 0;
  };

  // The value that the next read consumes; null once it was consumed inside a container.
  const Value* current_;
  std::vector<Frame> frames_;
  std::optional<Error> error_;
};

}  // namespace vantorix::common::json
