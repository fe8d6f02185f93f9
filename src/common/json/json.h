#pragma once

#include "common/json/codec.h"
#include "common/json/error.h"
#include "common/json/record.h"
#include "common/json/text_reader.h"
#include "common/json/value.h"
#include "common/json/value_reader.h"
#include "common/json/writer.h"
#include "common/result.h"

#include <string>
#include <string_view>

// The one JSON layer of the core: read any declared type from text or from a parsed tree, and
// write it pretty (stored files) or compact (replies, events, compact files).
namespace vantorix::common::json {

template <class T>
using ReadResult = Result<T, Error>;

// Reads a whole text: the value, then nothing but whitespace.
template <class T>
ReadResult<T> from_text(std::string_view text) {
  TextReader reader(text);
  T out{};
  if (!Codec<T>::read(reader, out) || !reader.finish()) return reader.take_error();
  return out;
}

// Reads a parsed tree (command arguments arrive this way); errors carry no position.
template <class T>
ReadResult<T> from_value(const Value& value) {
  ValueReader reader(value);
  T out{};
  if (!Codec<T>::read(reader, out)) return reader.take_error();
  return out;
}

inline ReadResult<Value> parse(std::string_view text) { return from_text<Value>(text); }

template <class T>
void write_to(std::string& out, const T& value, Style style) {
  Writer writer(out, style);
  Codec<T>::write(writer, value);
}

template <class T>
std::string to_text(const T& value, Style style) {
  std::string out;
  write_to(out, value, style);
  return out;
}

template <class T>
std::string to_pretty(const T& value) {
  return to_text(value, Style::Pretty);
}

template <class T>
std::string to_compact(const T& value) {
  return to_text(value, Style::Compact);
}

// A declared record as a free-form tree (to embed it in a payload).
template <class T>
Value to_value(const T& value) {
  return *parse(to_compact(value));
}

}  // namespace vantorix::common::json
