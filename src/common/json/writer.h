#pragma once

#include "common/json/value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::common::json {

enum class Style { Pretty, Compact };

// Appends JSON text token by token. Pretty: two-space indentation, one member or element per
// line, empty containers as {} and []. Compact: no whitespace at all. Strings escape only the
// quotation mark, the backslash and control characters; floats use the shortest round-trip form
// and non-finite floats are written as null. Not thread-safe.
class Writer {
 public:
  Writer(std::string& out, Style style) : out_(out), pretty_(style == Style::Pretty) {}

  void begin_object() { open('{'); }
  void end_object() { close('}'); }
  void begin_array() { open('['); }
  void end_array() { close(']'); }
  // Starts a member of the open object; its value follows.
  void key(std::string_view name);

  void null() { before_value(); out_.append("null"); }
  void boolean(bool b) { before_value(); out_.append(b ? "true" : "false"); }
  void unsigned_integer(std::uint64_t n);
  void signed_integer(std::int64_t n);
  void floating(double d);
  void string(std::string_view text);
  void value(const Value& v);

 private:
  void open(char bracket);
  void close(char bracket);
  void before_value();
  void newline_indent();

  std::string& out_;  // owned by the caller for the writer's lifetime
  bool pretty_;
  bool after_key_ = false;
  // One entry per open container: whether it has an item yet.
  std::vector<bool> has_items_;
};

// Escaped string body (without quotes) appended to out.
void append_escaped(std::string& out, std::string_view text);

std::string to_text(const Value& value, Style style);

}  // namespace vantorix::common::json
