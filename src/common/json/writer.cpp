/*
 * Appends JSON text to the caller's string, deciding separators before each item rather than after
 * it. Scalars and opening brackets pass through one shared step that consults the stack of open
 * containers; a key writes its own separator and sets a flag so that its value adds none. Begin
 * and end calls must therefore pair up, and each value in an object needs its key first.
 */
#include "common/json/writer.h"

#include "common/json/number_format.h"

#include <cmath>

namespace vantorix::common::json {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Takes an unsigned byte because a negative char would compare below 0x20; bytes from 0x80 up, as
// in UTF-8 sequences, pass through unescaped.
bool needs_escape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

}  // namespace

void append_escaped(std::string& out, std::string_view text) {
  const char* run = text.data();
  const char* end = text.data() + text.size();
  for (const char* p = run; p != end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (!needs_escape(c)) continue;
    // Flushes the plain stretch before this byte in one append. For a"b that writes a, then the
    // escaped quote, and the append after the loop adds b.
    out.append(run, p);
    run = p + 1;
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      default: {
        const char escape[] = {'\\', 'u', '0', '0', kHexDigits[c >> 4], kHexDigits[c & 0xF]};
        out.append(escape, sizeof escape);
      }
    }
  }
  out.append(run, end);
}

void Writer::newline_indent() {
  out_.push_back('\n');
  // Indentation follows the number of open containers: two open give four spaces.
  out_.append(has_items_.size() * 2, ' ');
}

void Writer::before_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (has_items_.empty()) return;  // the top-level value
  if (has_items_.back()) out_.push_back(',');
  has_items_.back() = true;
  if (pretty_) newline_indent();
}

void Writer::key(std::string_view name) {
  if (has_items_.back()) out_.push_back(',');
  has_items_.back() = true;
  if (pretty_) newline_indent();
  out_.push_back('"');
  append_escaped(out_, name);
  out_.append(pretty_ ? "\": " : "\":");
  after_key_ = true;
}

void Writer::open(char bracket) {
  // The separator belongs to the parent, so it is settled before the new container's entry goes on
  // the stack.
  before_value();
  out_.push_back(bracket);
  has_items_.push_back(false);
}

void Writer::close(char bracket) {
  const bool had_items = has_items_.back();
  // Popping before the indent lines the closing bracket up with the parent's level.
  has_items_.pop_back();
  if (pretty_ && had_items) newline_indent();
  out_.push_back(bracket);
}

void Writer::unsigned_integer(std::uint64_t n) {
  before_value();
  append_unsigned(out_, n);
}

void Writer::signed_integer(std::int64_t n) {
  before_value();
  append_signed(out_, n);
}

void Writer::floating(double d) {
  before_value();
  if (std::isfinite(d)) {
    append_float(out_, d);
  } else {
    out_.append("null");
  }
}

void Writer::string(std::string_view text) {
  before_value();
  out_.push_back('"');
  append_escaped(out_, text);
  out_.push_back('"');
}

void Writer::value(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: null(); break;
    case Value::Kind::Bool: boolean(v.as_bool()); break;
    case Value::Kind::Unsigned: unsigned_integer(*v.to_u64()); break;
    case Value::Kind::Signed: signed_integer(*v.to_i64()); break;
    case Value::Kind::Float: floating(*v.to_f64()); break;
    case Value::Kind::String: string(v.as_string()); break;
    case Value::Kind::Array:
      begin_array();
      for (const auto& element : v.as_array()) value(element);
      end_array();
      break;
    case Value::Kind::Object:
      begin_object();
      for (const auto& member : v.members()) {
        key(member.key);
        value(member.value);
      }
      end_object();
      break;
  }
}

std::string to_text(const Value& value, Style style) {
  std::string out;
  Writer writer(out, style);
  writer.value(value);
  return out;
}

}  // namespace vantorix::common::json
