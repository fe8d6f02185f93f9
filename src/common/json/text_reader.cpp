/*
 * Parses JSON with one cursor moving over borrowed text, either through typed reads chosen by the
 * caller or by recursion over a whole value. Reads start from peek, which classifies a token by
 * its first byte; the parse functions then check the rest. Entering a container pushes onto
 * at_first_ and raises depth_, and the next_key or next_element call that meets the closing
 * bracket undoes both, so a caller must keep calling until no item is reported. The first failure
 * stays in error_ and the cursor is not rewound, so callers stop at the first false.
 */
#include "common/json/text_reader.h"

#include "common/json/messages.h"
#include "common/json/utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vantorix::common::json {

namespace m = messages;

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_whitespace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// Gives -1 for a byte that is no hex digit, which parse_hex4 tests before it trusts the result.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Encodes by range, six bits to each trailing byte: 0x20AC takes the three-byte branch and gives
// E2 82 AC. Surrogates are not checked here; parse_escape has to pair or reject them first.
void append_code_point(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string found_number(const Number& n) {
  switch (n.kind) {
    case Number::Kind::Unsigned: return m::found_unsigned(n.u);
    case Number::Kind::Signed: return m::found_signed(n.i);
    case Number::Kind::Float: return m::found_float(n.f);
  }
  return {};
}

}  // namespace

Position TextReader::position_of(const char* at) const {
  Position position{1, 0};
  const char* line_start = begin_;
  for (const char* p = begin_; p < at; ++p) {
    if (*p == '\n') {
      ++position.line;
      line_start = p + 1;
    }
  }
  position.column = static_cast<std::size_t>(at - line_start);
  return position;
}

// Keeps the earliest error, so a caller that fails again while unwinding cannot replace the more
// exact one. It returns false so that callers can return the call itself.
bool TextReader::fail_at(const char* at, std::string_view message) {
  if (!error_) error_.emplace(std::string(message), position_of(at));
  return false;
}

// Failures detected on the next byte point just past it, as the reference reader reports them.
bool TextReader::fail_peek(std::string_view message) { return fail_at(std::min(end_, cur_ + 1), message); }

bool TextReader::fail(std::string message) {
  if (!error_) error_.emplace(std::move(message), position_of(cur_));
  return false;
}

void TextReader::skip_whitespace() {
  while (cur_ < end_ && is_whitespace(*cur_)) ++cur_;
}

// Only the first byte is judged: any token starting with t counts as Bool until parse_ident checks
// the other letters. The end of the text gives Other, so callers compare cur_ with end_ to choose
// the message.
Shape TextReader::peek() {
  skip_whitespace();
  if (cur_ == end_) return Shape::Other;
  switch (*cur_) {
    case 'n': return Shape::Null;
    case 't':
    case 'f': return Shape::Bool;
    case '"': return Shape::String;
    case '[': return Shape::Array;
    case '{': return Shape::Object;
    case '-': return Shape::Number;
    default: return is_digit(*cur_) ? Shape::Number : Shape::Other;
  }
}

// Matches the letters after the first, which the caller has consumed. The wrong byte is consumed
// before failing, so the position lies just past it: "nuxl" fails at column 3. What follows the
// word is not examined; the next read or finish deals with it.
bool TextReader::parse_ident(std::string_view rest) {
  for (char expected : rest) {
    if (cur_ == end_) return fail_at(cur_, m::kEofWhileParsingValue);
    if (*cur_++ != expected) return fail_at(cur_, m::kExpectedIdent);
  }
  return true;
}

bool TextReader::read_null() {
  if (peek() != Shape::Null) return fail_invalid_type("unit");
  ++cur_;
  return parse_ident("ull");
}

bool TextReader::read_bool(bool& out, std::string_view expected) {
  if (peek() != Shape::Bool) return fail_invalid_type(expected);
  // Set from the first letter before the rest is checked, so out may have changed even when the
  // read fails.
  out = *cur_++ == 't';
  return parse_ident(out ? "rue" : "alse");
}

bool TextReader::read_number(Number& out, std::string_view expected) {
  if (peek() != Shape::Number) return fail_invalid_type(expected);
  return parse_number(out);
}

bool TextReader::read_string(std::string_view& out, std::string_view expected) {
  if (peek() != Shape::String) return fail_invalid_type(expected);
  ++cur_;
  return parse_string_body(out);
}

bool TextReader::read_variant_text(std::string_view& out) {
  const Shape shape = peek();
  if (shape == Shape::String) {
    ++cur_;
    return parse_string_body(out);
  }
  // A wrong token is not parsed or named here, unlike in fail_invalid_type, so the position stays
  // at its first byte.
  return fail_peek(cur_ == end_ ? m::kEofWhileParsingValue : m::kExpectedValue);
}

// Scalars are parsed in full first, both to quote them in the message and to let a syntax error
// inside them win: an unterminated string reports the end of input, not a type mismatch. Arrays
// and objects are named without being consumed. The result is false on every path.
bool TextReader::fail_invalid_type(std::string_view expected) {
  std::string found;
  switch (peek()) {
    case Shape::Null:
      ++cur_;
      if (!parse_ident("ull")) return false;
      found = m::kFoundNull;
      break;
    case Shape::Bool: {
      const bool value = *cur_++ == 't';
      if (!parse_ident(value ? "rue" : "alse")) return false;
      found = m::found_bool(value);
      break;
    }
    case Shape::Number: {
      Number n;
      if (!parse_number(n)) return false;
      found = found_number(n);
      break;
    }
    case Shape::String: {
      ++cur_;
      std::string_view text;
      if (!parse_string_body(text)) return false;
      found = m::found_string(text);
      break;
    }
    case Shape::Array: found = m::kFoundSequence; break;
    case Shape::Object: found = m::kFoundMap; break;
    case Shape::Other: return fail_peek(cur_ == end_ ? m::kEofWhileParsingValue : m::kExpectedValue);
  }
  return fail(m::invalid_type(found, expected));
}

// Requires the cursor on a minus or a digit, as peek has established. Integers are accumulated
// exactly in 64 bits; a fraction, an exponent or an overflow hands the token to parse_float.
bool TextReader::parse_number(Number& out) {
  const char* start = cur_;
  const bool negative = *cur_ == '-';
  if (negative) ++cur_;
  if (cur_ == end_) return fail_at(cur_, m::kInvalidNumber);
  const char first = *cur_++;
  std::uint64_t significand = 0;
  if (first == '0') {
    // JSON allows no leading zeros, so 01 fails here, while 0, 0.5 and 0e1 go on.
    if (cur_ < end_ && is_digit(*cur_)) return fail_peek(m::kInvalidNumber);
  } else if (first >= '1' && first <= '9') {
    significand = static_cast<std::uint64_t>(first - '0');
    while (cur_ < end_ && is_digit(*cur_)) {
      const auto digit = static_cast<std::uint64_t>(*cur_ - '0');
      // Tests before multiplying, so the sum cannot wrap. With 1844674407370955161 read so far, a
      // 5 still fits and gives UINT64_MAX, but for a 6 the limit drops to 1844674407370955160 and
      // the token becomes a double.
      if (significand > (UINT64_MAX - digit) / 10) return parse_float(start, out);
      significand = significand * 10 + digit;
      ++cur_;
    }
  } else {
    return fail_at(cur_, m::kInvalidNumber);
  }
  if (cur_ < end_ && (*cur_ == '.' || *cur_ == 'e' || *cur_ == 'E')) return parse_float(start, out);

  if (!negative) {
    out.kind = Number::Kind::Unsigned;
    // Negative zero has to be a double to keep its sign. A magnitude of exactly 2^63 is still
    // allowed as signed, being the lowest int64 value; anything larger is rounded to a double.
    out.u = significand;
  } else if (significand == 0 || significand > (std::uint64_t{1} << 63)) {
    out.kind = Number::Kind::Float;
    out.f = -static_cast<double>(significand);
  } else {
    out.kind = Number::Kind::Signed;
    // Negates in unsigned arithmetic, where 2^63 causes no overflow: it maps to itself and
    // converts to the minimum int64. For 5 the result is 2^64 - 5, which converts to -5.
    out.i = static_cast<std::int64_t>(~significand + 1);
  }
  return true;
}

// Re-reads the whole token from its start as a double; the integer part is known to be valid.
bool TextReader::parse_float(const char* start, Number& out) {
  // Rewinding lets the integer digits be scanned past even where parse_number stopped on overflow,
  // and gives from_chars the complete token.
  cur_ = start;
  if (*cur_ == '-') ++cur_;
  while (cur_ < end_ && is_digit(*cur_)) ++cur_;
  if (cur_ < end_ && *cur_ == '.') {
    ++cur_;
    if (cur_ == end_) return fail_peek(m::kEofWhileParsingValue);
    if (!is_digit(*cur_)) return fail_peek(m::kInvalidNumber);
    while (cur_ < end_ && is_digit(*cur_)) ++cur_;
  }
  if (cur_ < end_ && (*cur_ == 'e' || *cur_ == 'E')) {
    ++cur_;
    if (cur_ < end_ && (*cur_ == '+' || *cur_ == '-')) ++cur_;
    if (cur_ == end_) return fail_at(cur_, m::kEofWhileParsingValue);
    // Consumes the byte even if it is wrong, so the failure points just past it; a sign without
    // digits, as in 1e+, never passes.
    if (!is_digit(*cur_++)) return fail_at(cur_, m::kInvalidNumber);
    while (cur_ < end_ && is_digit(*cur_)) ++cur_;
  }
  double value = 0;
  auto [ptr, ec] = std::from_chars(start, cur_, value);
  if (ec == std::errc::result_out_of_range) {
    // from_chars reports underflow and overflow alike; strtod tells them apart.
    value = std::strtod(std::string(start, cur_).c_str(), nullptr);
  }
  // Overflow such as 1e400 is an error, while underflow such as 1e-400 is accepted as zero.
  if (std::isinf(value)) return fail(std::string(m::kNumberOutOfRange));
  out.kind = Number::Kind::Float;
  out.f = value;
  return true;
}

// Takes four bytes as a group and reports a bad digit only afterwards, so the position is past all
// four. "00e9" gives 0xE9. With fewer than four left, the cursor moves to the end and the string
// counts as unterminated.
bool TextReader::parse_hex4(unsigned& out) {
  if (end_ - cur_ < 4) {
    cur_ = end_;
    return fail_at(cur_, m::kEofWhileParsingString);
  }
  out = 0;
  bool valid = true;
  for (int i = 0; i < 4; ++i) {
    const int digit = hex_value(cur_[i]);
    valid = valid && digit >= 0;
    // The mask turns -1 into 15 so that the loop can carry on; valid already records that this
    // result must not be used.
    out = (out << 4) | static_cast<unsigned>(digit & 0xF);
  }
  cur_ += 4;
  return valid || fail_at(cur_, m::kInvalidEscape);
}

// Starts after the backslash and appends the decoded character as UTF-8.
bool TextReader::parse_escape(std::string& into) {
  if (cur_ == end_) return fail_at(cur_, m::kEofWhileParsingString);
  switch (*cur_++) {
    case '"': into.push_back('"'); return true;
    case '\\': into.push_back('\\'); return true;
    case '/': into.push_back('/'); return true;
    case 'b': into.push_back('\b'); return true;
    case 'f': into.push_back('\f'); return true;
    case 'n': into.push_back('\n'); return true;
    case 'r': into.push_back('\r'); return true;
    case 't': into.push_back('\t'); return true;
    case 'u': break;
    default: return fail_at(cur_, m::kInvalidEscape);
  }
  unsigned unit = 0;
  if (!parse_hex4(unit)) return false;
  // A trailing surrogate that comes first has no partner and encodes no character.
  if (unit >= 0xDC00 && unit <= 0xDFFF) return fail_at(cur_, m::kLoneLeadingSurrogate);
  if (unit < 0xD800 || unit > 0xDBFF) {
    append_code_point(into, unit);
    return true;
  }
  // A leading surrogate must be followed by an escaped trailing one.
  for (char expected : {'\\', 'u'}) {
    if (cur_ == end_) return fail_at(cur_, m::kEofWhileParsingString);
    if (*cur_++ != expected) return fail_at(cur_, m::kUnexpectedEndOfHexEscape);
  }
  unsigned trailing = 0;
  if (!parse_hex4(trailing)) return false;
  if (trailing < 0xDC00 || trailing > 0xDFFF) return fail_at(cur_, m::kLoneLeadingSurrogate);
  // Each half carries ten bits. D83D and DE00 leave 0x3D and 0x200, which join to 0xF600, and
  // adding 0x10000 gives 0x1F600. The highest pair reaches 0x10FFFF.
  append_code_point(into, (((unit - 0xD800) << 10) | (trailing - 0xDC00)) + 0x10000);
  return true;
}

// Starts after the opening quote and consumes the closing one. The result points into the input
// when there is no escape, otherwise into scratch_, where the next escaped string overwrites it.
bool TextReader::parse_string_body(std::string_view& out) {
  const char* start = cur_;
  bool has_non_ascii = false;
  // Fast path: no escapes, so the text is borrowed from the input.
  while (cur_ < end_) {
    const auto c = static_cast<unsigned char>(*cur_);
    if (c == '"') {
      // Checked once the closing quote is consumed, so the failure points just past it.
      if (has_non_ascii && !is_valid_utf8(std::string_view(start, cur_ - start))) {
        return fail_at(cur_ + 1, m::kInvalidUnicodeCodePoint);
      }
      out = std::string_view(start, cur_ - start);
      ++cur_;
      return true;
    }
    if (c == '\\') break;
    if (c < 0x20) return fail_at(++cur_, m::kControlCharacter);
    // Remembering high bytes spares pure ASCII text the UTF-8 check.
    has_non_ascii |= c >= 0x80;
    ++cur_;
  }
  if (cur_ == end_) return fail_at(cur_, m::kEofWhileParsingString);

  // The cursor is on the first backslash; the text before it is copied so that decoded characters
  // can follow it.
  scratch_.assign(start, cur_);
  while (true) {
    // Copies plain stretches in one append each, stopping at a quote, a backslash or a control
    // character.
    const char* run = cur_;
    while (cur_ < end_) {
      const auto c = static_cast<unsigned char>(*cur_);
      if (c == '"' || c == '\\' || c < 0x20) break;
      has_non_ascii |= c >= 0x80;
      ++cur_;
    }
    scratch_.append(run, cur_);
    if (cur_ == end_) return fail_at(cur_, m::kEofWhileParsingString);
    const char c = *cur_++;
    if (c == '"') break;
    if (c != '\\') return fail_at(cur_, m::kControlCharacter);
    if (!parse_escape(scratch_)) return false;
  }
  // Escapes only ever produce valid UTF-8, so checking the whole result checks the raw runs.
  if (has_non_ascii && !is_valid_utf8(scratch_)) return fail_at(cur_, m::kInvalidUnicodeCodePoint);
  out = scratch_;
  return true;
}

// Expects the cursor on the opening bracket. With a limit of 128, 127 containers can be open and
// the next one fails, which also bounds the recursion of read_or_skip.
bool TextReader::descend() {
  if (depth_ + 1 >= kMaxNesting) return fail_peek(m::kRecursionLimitExceeded);
  ++depth_;
  ++cur_;
  at_first_.push_back(true);
  return true;
}

bool TextReader::enter_object() {
  if (peek() != Shape::Object) return fail_invalid_type("a map");
  return descend();
}

bool TextReader::enter_array() {
  if (peek() != Shape::Array) return fail_invalid_type("a sequence");
  return descend();
}

// Call it only inside an open object, with the previous member's value already consumed, since it
// expects a comma or the closing brace there.
bool TextReader::next_key(std::string_view& key, bool& has_member) {
  skip_whitespace();
  if (cur_ == end_) return fail_peek(m::kEofWhileParsingObject);
  if (at_first_.back()) {
    // No comma is due before the first member; a stray one falls through to the key check and
    // fails there.
    at_first_.back() = false;
  } else if (*cur_ == ',') {
    ++cur_;
    skip_whitespace();
    if (cur_ == end_) return fail_peek(m::kEofWhileParsingValue);
    // Without this check, the brace after a comma would be taken below as a normal end of the
    // object.
    if (*cur_ == '}') return fail_peek(m::kTrailingComma);
  } else if (*cur_ != '}') {
    return fail_peek(m::kExpectedObjectCommaOrEnd);
  }
  if (*cur_ == '}') {
    ++cur_;
    --depth_;
    at_first_.pop_back();
    has_member = false;
    return true;
  }
  if (*cur_ != '"') return fail_peek(m::kKeyMustBeAString);
  ++cur_;
  if (!parse_string_body(key)) return false;
  // The key may live in the scratch buffer; keep it apart from the value's strings.
  if (key.data() == scratch_.data()) {
    key_scratch_ = scratch_;
    key = key_scratch_;
  }
  // Saved before the whitespace is skipped, and published in key_end_ once the colon is found, for
  // fail_repeated_key. Reading a nested object overwrites key_end_, so a repeated key must be
  // reported before its value is read.
  const char* after_key = cur_;
  skip_whitespace();
  if (cur_ == end_) return fail_peek(m::kEofWhileParsingObject);
  if (*cur_ != ':') return fail_peek(m::kExpectedColon);
  key_end_ = after_key;
  ++cur_;
  has_member = true;
  return true;
}

bool TextReader::fail_repeated_key(std::string message) {
  // A repeated key is noticed right after the key, before its colon.
  const char* at = key_end_;
  while (at < end_ && is_whitespace(*at)) ++at;
  return fail_at(at, message);
}

bool TextReader::next_element(bool& has_element) {
  skip_whitespace();
  if (cur_ == end_) return fail_peek(m::kEofWhileParsingList);
  if (at_first_.back()) {
    at_first_.back() = false;
  } else if (*cur_ == ',') {
    ++cur_;
    skip_whitespace();
    if (cur_ < end_ && *cur_ == ']') return fail_peek(m::kTrailingComma);
    // Returns without looking for a value. If the text ends after the comma, the following value
    // read reports it.
    has_element = true;
    return true;
  } else if (*cur_ != ']') {
    return fail_peek(m::kExpectedListCommaOrEnd);
  }
  if (*cur_ == ']') {
    ++cur_;
    --depth_;
    at_first_.pop_back();
    has_element = false;
    return true;
  }
  has_element = true;
  return true;
}

bool TextReader::fail_extra_element(std::size_t) { return fail_peek(m::kTrailingCharacters); }

bool TextReader::read_value(Value& out) { return read_or_skip(&out); }

bool TextReader::skip_value() { return read_or_skip(nullptr); }

// One walk for reading and skipping, so that both apply the same syntax and nesting rules.
bool TextReader::read_or_skip(Value* out) {
  // A null out means skip, yet tokens are still parsed in full, so a number out of range fails
  // either way. Containers are built in locals and assigned only after their closing bracket.
  switch (peek()) {
    case Shape::Null:
      if (out) *out = Value();
      return read_null();
    case Shape::Bool: {
      bool b = false;
      if (!read_bool(b, "a boolean")) return false;
      if (out) *out = Value(b);
      return true;
    }
    case Shape::Number: {
      Number n;
      if (!parse_number(n)) return false;
      if (out) {
        *out = n.kind == Number::Kind::Unsigned ? Value(n.u) : n.kind == Number::Kind::Signed ? Value(n.i) : Value(n.f);
      }
      return true;
    }
    case Shape::String: {
      std::string_view text;
      if (!read_string(text, "a string")) return false;
      if (out) *out = Value(text);
      return true;
    }
    case Shape::Array: {
      if (!descend()) return false;
      Value::Array elements;
      bool has = false;
      while (true) {
        if (!next_element(has)) return false;
        if (!has) break;
        // The pointer to the new element stays valid because this array does not grow until the
        // recursive call returns.
        if (!read_or_skip(out ? &elements.emplace_back() : nullptr)) return false;
      }
      if (out) *out = Value::array(std::move(elements));
      return true;
    }
    case Shape::Object: {
      if (!descend()) return false;
      Value::Object members;
      bool has = false;
      std::string_view key;
      while (true) {
        if (!next_key(key, has)) return false;
        if (!has) break;
        Value* slot = nullptr;
        // The key is copied before its value is read, because keys inside that value may reuse
        // key_scratch_. Repeated keys are appended in text order without a check here.
        if (out) slot = &members.emplace_back(Member{std::string(key), Value()}).value;
        if (!read_or_skip(slot)) return false;
      }
      if (out) *out = Value::object(std::move(members));
      return true;
    }
    case Shape::Other:
      break;
  }
  return fail_peek(cur_ == end_ ? m::kEofWhileParsingValue : m::kExpectedValue);
}

// Call it after the top-level value; an earlier failure keeps its own error.
bool TextReader::finish() {
  if (failed()) return false;
  skip_whitespace();
  if (cur_ != end_) return fail_peek(m::kTrailingCharacters);
  return true;
}

}  // namespace vantorix::common::json
