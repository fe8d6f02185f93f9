#pragma once

#include "common/json/error.h"
#include "common/json/value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::common::json {

// What the next token is, as far as the record readers care.
enum class Shape : std::uint8_t { Null, Bool, Number, String, Array, Object, Other };

// A number token: unsigned when non-negative and within 64 bits, signed when negative and
// within 64 bits, otherwise a double (so -0 is the float -0.0, as the reference reader has it).
struct Number {
  enum class Kind : std::uint8_t { Unsigned, Signed, Float };
  Kind kind = Kind::Unsigned;
  std::uint64_t u = 0;
  std::int64_t i = 0;
  double f = 0;
};

// Container nesting allowed in any text; deeper input fails instead of exhausting the stack.
inline constexpr int kMaxNesting = 128;

// Reads JSON text in one pass, straight into whatever the caller builds. Every failure stores
// one Error with the exact message and the position where the reader stopped, and the reading
// functions return false from then on. Borrowed string views stay valid until the next read.
// Not thread-safe; the text must outlive the reader.
class TextReader {
 public:
  explicit TextReader(std::string_view text) : begin_(text.data()), cur_(text.data()), end_(text.data() + text.size()) {}

  // Skips whitespace and classifies the next token without consuming it.
  Shape peek();

  bool read_null();
  bool read_bool(bool& out, std::string_view expected);
  bool read_number(Number& out, std::string_view expected);
  bool read_string(std::string_view& out, std::string_view expected);
  // An enumeration's text. A token that is not a string fails with "expected value".
  bool read_variant_text(std::string_view& out);

  // Containers: enter_* consumes the bracket (with the nesting check); next_* moves to the next
  // member or element and reports whether there is one, consuming the closing bracket at the end.
  bool enter_object();
  bool next_key(std::string_view& key, bool& has_member);
  bool enter_array();
  bool next_element(bool& has_element);

  bool read_value(Value& out);
  bool skip_value();

  // Fails with "invalid type: <what comes next>, expected <expected>", consuming a scalar first.
  bool fail_invalid_type(std::string_view expected);
  // Fails with a message positioned where the reader stands.
  bool fail(std::string message);
  // Fails for the key that next_key just read (a declared key given twice).
  bool fail_repeated_key(std::string message);
  // Fails for an array that holds more elements than a positional record has fields.
  bool fail_extra_element(std::size_t fields);
  // Reads only whitespace to the end; anything else is "trailing characters".
  bool finish();

  bool failed() const { return error_.has_value(); }
  const Error& error() const { return *error_; }
  Error take_error() { return std::move(*error_); }

  // For a tagged record read whole first and then interpreted: the position of a later
  // failure is where the reader stands now.
  Position position() const { return position_of(cur_); }

 private:
  bool fail_at(const char* at, std::string_view message);
  bool fail_peek(std::string_view message);
  Position position_of(const char* at) const;
  void skip_whitespace();
  bool parse_ident(std::string_view rest);
  bool parse_number(Number& out);
  bool parse_float(const char* start, Number& out);
  bool parse_string_body(std::string_view& out);
  bool parse_escape(std::string& into);
  bool parse_hex4(unsigned& out);
  bool read_or_skip(Value* out);
  bool descend();

  const char* begin_;
  const char* cur_;
  const char* end_;
  int depth_ = 0;
  // Whether each open container is still before its first item.
  std::vector<bool> at_first_;
  std::string scratch_;
  std::string key_scratch_;
  const char* key_end_ = nullptr;
  std::optional<Error> error_;
};

}  // namespace vantorix::common::json
