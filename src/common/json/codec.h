#pragma once

#include "common/json/messages.h"
#include "common/json/number_format.h"
#include "common/json/text_reader.h"
#include "common/json/value.h"
#include "common/json/writer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// How each field type is read and written. Codec<T> has
//   template <class Reader> static bool read(Reader&, T&);   // Reader: TextReader or ValueReader
//   static void write(Writer&, const T&);
//   static std::string expected();                            // the expectation in messages
// Records and enumerations get theirs from a declaration next to the type (record.h, json_enum).
namespace vantorix::common::json {

template <class T>
struct Tag {};

template <class T>
struct Codec;

// Integers accept only integer tokens within the type's range: a fraction or an exponent is the
// wrong type, a number outside the range the wrong value.
template <class T>
requires std::is_integral_v<T> &&(!std::is_same_v<T, bool>)struct Codec<T> {
  static constexpr std::string_view name() {
    constexpr std::string_view kUnsigned[] = {"u8", "u16", "u32", "u64"};
    constexpr std::string_view kSigned[] = {"i8", "i16", "i32", "i64"};
    constexpr std::size_t index = sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : sizeof(T) == 4 ? 2 : 3;
    return std::is_signed_v<T> ? kSigned[index] : kUnsigned[index];
  }
  static std::string expected() { return std::string(name()); }
  template <class Reader>
  static bool read(Reader& r, T& out) {
    using Limits = std::numeric_limits<T>;
    Number n;
    if (!r.read_number(n, name())) return false;
    switch (n.kind) {
      case Number::Kind::Unsigned:
        if (n.u > static_cast<std::uint64_t>(Limits::max())) {
          return r.fail(messages::invalid_value(messages::found_unsigned(n.u), name()));
        }
        out = static_cast<T>(n.u);
        return true;
      case Number::Kind::Signed:
        if (!std::is_signed_v<T> || n.i < static_cast<std::int64_t>(Limits::min())) {
          return r.fail(messages::invalid_value(messages::found_signed(n.i), name()));
        }
        out = static_cast<T>(n.i);
        return true;
      case Number::Kind::Float:
        break;
    }
    return r.fail(messages::invalid_type(messages::found_float(n.f), name()));
  }
  static void write(Writer& w, T v) {
    if constexpr (std::is_signed_v<T>)
      w.signed_integer(v);
    else
      w.unsigned_integer(v);
  }
};

template <>
struct Codec<double> {
  static std::string expected() { return "f64"; }
  template <class Reader>
  static bool read(Reader& r, double& out) {
    Number n;
    if (!r.read_number(n, "f64")) return false;
    out = n.kind == Number::Kind::Unsigned ? static_cast<double>(n.u)
          : n.kind == Number::Kind::Signed ? static_cast<double>(n.i)
                                           : n.f;
    return true;
  }
  static void write(Writer& w, double v) { w.floating(v); }
};

// A 32-bit float (a recogniser's confidence), written in the shortest form that reads back to the
// same float: 0.9f is written 0.9, not as the digits of the double it widens to.
template <>
struct Codec<float> {
  static std::string expected() { return "f32"; }
  template <class Reader>
  static bool read(Reader& r, float& out) {
    double wide = 0;
    if (!Codec<double>::read(r, wide)) return false;
    out = static_cast<float>(wide);
    return true;
  }
  static void write(Writer& w, float v) { w.floating(shortest_float_as_double(v)); }
};

template <>
struct Codec<bool> {
  static std::string expected() { return "a boolean"; }
  template <class Reader>
  static bool read(Reader& r, bool& out) {
    return r.read_bool(out, "a boolean");
  }
  static void write(Writer& w, bool v) { w.boolean(v); }
};

template <>
struct Codec<std::string> {
  static std::string expected() { return "a string"; }
  template <class Reader>
  static bool read(Reader& r, std::string& out) {
    std::string_view text;
    if (!r.read_string(text, "a string")) return false;
    out.assign(text);
    return true;
  }
  static void write(Writer& w, const std::string& v) { w.string(v); }
};

// A free-form value: anything JSON, held as a tree.
template <>
struct Codec<Value> {
  static std::string expected() { return "any valid JSON value"; }
  template <class Reader>
  static bool read(Reader& r, Value& out) {
    return r.read_value(out);
  }
  static void write(Writer& w, const Value& v) { w.value(v); }
};

template <class T>
struct Codec<std::optional<T>> {
  static std::string expected() { return "option"; }
  template <class Reader>
  static bool read(Reader& r, std::optional<T>& out) {
    if (r.peek() == Shape::Null) {
      out.reset();
      return r.read_null();
    }
    return Codec<T>::read(r, out.emplace());
  }
  static void write(Writer& w, const std::optional<T>& v) {
    if (v)
      Codec<T>::write(w, *v);
    else
      w.null();
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static std::string expected() { return "a sequence"; }
  template <class Reader>
  static bool read(Reader& r, std::vector<T>& out) {
    if (r.peek() != Shape::Array) return r.fail_invalid_type("a sequence");
    if (!r.enter_array()) return false;
    out.clear();
    bool has = false;
    while (true) {
      if (!r.next_element(has)) return false;
      if (!has) return true;
      if (!Codec<T>::read(r, out.emplace_back())) return false;
    }
  }
  static void write(Writer& w, const std::vector<T>& v) {
    w.begin_array();
    for (const auto& element : v) Codec<T>::write(w, element);
    w.end_array();
  }
};

// Maps are written in ascending byte order of their keys; a repeated key keeps its last value.
template <class T, class Compare>
struct Codec<std::map<std::string, T, Compare>> {
  using Map = std::map<std::string, T, Compare>;
  static std::string expected() { return "a map"; }
  template <class Reader>
  static bool read(Reader& r, Map& out) {
    if (r.peek() != Shape::Object) return r.fail_invalid_type("a map");
    if (!r.enter_object()) return false;
    out.clear();
    bool has = false;
    std::string_view key;
    while (true) {
      if (!r.next_key(key, has)) return false;
      if (!has) return true;
      T value{};
      if (!Codec<T>::read(r, value)) return false;
      out.insert_or_assign(std::string(key), std::move(value));
    }
  }
  static void write(Writer& w, const Map& v) {
    w.begin_object();
    for (const auto& [key, value] : v) {
      w.key(key);
      Codec<T>::write(w, value);
    }
    w.end_object();
  }
};

// Enumerations: declare `constexpr auto json_enum(json::Tag<E>)` beside E, returning
// json::variants<E>({{E::A, "a"}, …}) in declaration order (the order messages list them).
template <class E>
struct EnumText {
  E value;
  std::string_view text;
};

template <class E, std::size_t N>
constexpr std::array<EnumText<E>, N> variants(const EnumText<E> (&table)[N]) {
  return std::to_array(table);
}

// The names of an enumeration whose values index a table of rows, each naming itself in `name`.
template <class E, class Row, std::size_t N>
constexpr std::array<EnumText<E>, N> indexed_variants(const std::array<Row, N>& rows, std::string_view Row::*name) {
  std::array<EnumText<E>, N> names{};
  for (std::size_t i = 0; i < N; ++i) names[i] = {static_cast<E>(i), rows[i].*name};
  return names;
}

void json_enum() = delete;

template <class E>
concept JsonEnum = std::is_enum_v<E> && requires {
  json_enum(Tag<E>{});
};

template <JsonEnum E>
struct Codec<E> {
  static constexpr auto table = json_enum(Tag<E>{});
  static std::string expected() { return "string or map"; }
  // The text, or the map form of a unit variant: its text as the one key, null as the value.
  template <class Reader>
  static bool read(Reader& r, E& out) {
    if (r.peek() == Shape::Object) return read_map(r, out);
    std::string_view text;
    if (!r.read_variant_text(text)) return false;
    return match(r, text, out);
  }
  template <class Reader>
  static bool match(Reader& r, std::string_view text, E& out) {
    for (const auto& entry : table) {
      if (entry.text == text) {
        out = entry.value;
        return true;
      }
    }
    std::array<std::string_view, table.size()> texts;
    for (std::size_t i = 0; i < table.size(); ++i) texts[i] = table[i].text;
    return r.fail(messages::unknown_variant(text, texts));
  }
  template <class Reader>
  static bool read_map(Reader& r, E& out) {
    if (!r.enter_object()) return false;
    std::string_view key;
    bool has = false;
    if (!r.next_key(key, has)) return false;
    if (!has) return r.fail(messages::invalid_length(0, "map with a single key"));
    const std::string text(key);  // the reader may reuse the key's storage for the value
    if (!match(r, text, out) || !r.read_null() || !r.next_key(key, has)) return false;
    return !has || r.fail(messages::invalid_length(2, "map with a single key"));
  }
  static std::string_view text_of(E v) {
    for (const auto& entry : table) {
      if (entry.value == v) return entry.text;
    }
    return {};
  }
  static void write(Writer& w, E v) { w.string(text_of(v)); }
};

// The declared text of an enumerator.
template <JsonEnum E>
std::string_view enum_text(E v) {
  return Codec<E>::text_of(v);
}

}  // namespace vantorix::common::json
