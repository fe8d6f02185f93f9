#pragma once

#include "common/json/codec.h"
#include "common/json/messages.h"
#include "common/json/text_reader.h"
#include "common/json/value.h"
#include "common/json/writer.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

// Records are declared once, beside their type:
//
//   constexpr auto json_record(json::Tag<AreaSelection>) {
//     return json::record<AreaSelection>("AreaSelection",
//         json::required("displayId", &AreaSelection::display_id),
//         …
//         json::defaulted("pixelWidth", &AreaSelection::pixel_width).left_out_when_none());
//   }
//
// The declaration gives the record's name in messages, its keys in writing order, and how each
// field is read: required (absent fails with "missing field"), optional (a std::optional; absent
// or null is none) or defaulted (absent keeps the value the type's default constructor gives).
// A record of a file that other builds also write adds `.keeping_unknown_members(&T::member)`.
namespace vantorix::common::json {

enum class Presence : std::uint8_t { Required, Optional, Defaulted };
enum class WhenNone : std::uint8_t { WriteNull, LeaveOut };

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class Owner, class Member>
struct Field {
  using owner_type = Owner;
  using member_type = Member;

  std::string_view key;
  Member Owner::*member;
  Presence presence;
  WhenNone when_none = WhenNone::WriteNull;

  // A field that holds none is left out of the written object instead of written as null.
  constexpr Field left_out_when_none() const {
    static_assert(IsOptional<Member>::value, "only an optional field can be left out");
    Field f = *this;
    f.when_none = WhenNone::LeaveOut;
    return f;
  }

  // A list or map field that is empty is left out of the written object.
  constexpr Field left_out_when_empty() const {
    static_assert(!IsOptional<Member>::value && requires(const Member& m) { m.empty(); },
                  "only a container field can be left out when empty");
    Field f = *this;
    f.when_none = WhenNone::LeaveOut;
    return f;
  }
};

template <class Owner, class Member>
constexpr Field<Owner, Member> required(std::string_view key, Member Owner::*member) {
  static_assert(!IsOptional<Member>::value, "an optional member is declared optional() or defaulted()");
  return {key, member, Presence::Required};
}

template <class Owner, class Member>
constexpr Field<Owner, Member> optional(std::string_view key, Member Owner::*member) {
  static_assert(IsOptional<Member>::value, "optional() needs a std::optional member");
  return {key, member, Presence::Optional};
}

// An optional member whose key must be present: absent fails with "missing field", null is none.
template <class Owner, class Member>
constexpr Field<Owner, Member> required_nullable(std::string_view key, Member Owner::*member) {
  static_assert(IsOptional<Member>::value, "required_nullable() needs a std::optional member");
  return {key, member, Presence::Required};
}

template <class Owner, class Member>
constexpr Field<Owner, Member> defaulted(std::string_view key, Member Owner::*member) {
  return {key, member, Presence::Defaulted};
}

template <class T, class... Fields>
struct RecordSpec {
  std::string_view name;
  std::tuple<Fields...> fields;
  // Where the members that no field declares are kept; none: they are skipped.
  Value T::*unknown_members = nullptr;
  static constexpr std::size_t size = sizeof...(Fields);

  // Keeps the undeclared members of a read object in `member` (an object, or null while there
  // are none) and writes them after the declared ones, so that a file written by another build
  // keeps what this one does not know through a read and a write. The array form has no such
  // members. A kept member named like a declared field is never written.
  constexpr RecordSpec keeping_unknown_members(Value T::*member) const {
    RecordSpec spec = *this;
    spec.unknown_members = member;
    return spec;
  }
};

template <class T, class... Fields>
constexpr RecordSpec<T, Fields...> record(std::string_view name, Fields... fields) {
  static_assert((std::is_same_v<typename Fields::owner_type, T> && ...), "every field belongs to the record");
  return {name, std::tuple<Fields...>(fields...)};
}

void json_record() = delete;

template <class T>
concept JsonRecord = requires { json_record(Tag<T>{}); };

template <JsonRecord T>
struct Codec<T> {
  static constexpr auto spec = json_record(Tag<T>{});
  static constexpr std::size_t kFields = decltype(spec)::size;

  static constexpr std::array<std::string_view, kFields> keys() {
    return std::apply([](const auto&... f) { return std::array<std::string_view, kFields>{f.key...}; }, spec.fields);
  }
  static constexpr auto kKeys = keys();

  static std::string expected(std::string_view name = spec.name) { return "struct " + std::string(name); }

  static int find_field(std::string_view key) {
    for (std::size_t i = 0; i < kFields; ++i) {
      if (kKeys[i].size() == key.size() && std::memcmp(kKeys[i].data(), key.data(), key.size()) == 0) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }

  template <std::size_t I, class Reader>
  static bool read_field(Reader& r, T& out) {
    const auto& field = std::get<I>(spec.fields);
    using Member = typename std::remove_cvref_t<decltype(field)>::member_type;
    return Codec<Member>::read(r, out.*(field.member));
  }

  template <class Reader, std::size_t... I>
  static bool read_field_at(Reader& r, T& out, std::size_t index, std::index_sequence<I...>) {
    bool ok = false;
    (void)((index == I ? (ok = read_field<I>(r, out), true) : false) || ...);
    return ok;
  }

  // After the members: the first required field not seen fails; optional ones become none. (A
  // record without fields, the body of a variant that carries none, uses no `seen`.)
  template <class Reader, std::size_t... I>
  static bool settle_absent(Reader& r, T& out, [[maybe_unused]] const bool* seen, std::index_sequence<I...>) {
    bool ok = true;
    (
        [&] {
          if (!ok || seen[I]) return;
          const auto& field = std::get<I>(spec.fields);
          if (field.presence == Presence::Required) {
            ok = r.fail(messages::missing_field(field.key));
          } else if constexpr (IsOptional<typename std::remove_cvref_t<decltype(field)>::member_type>::value) {
            if (field.presence == Presence::Optional) (out.*(field.member)).reset();
          }
        }(),
        ...);
    return ok;
  }

  static constexpr bool kKeepsUnknown = spec.unknown_members != nullptr;

  template <class Reader>
  static bool read_unknown_member(Reader& r, T& out, std::string_view key) {
    if constexpr (kKeepsUnknown) {
      std::string name(key);  // the value's read may reuse the key's storage
      Value value;
      if (!r.read_value(value)) return false;
      Value& kept = out.*(spec.unknown_members);
      if (!kept.is_object()) kept = Value::object();
      kept.set(std::move(name), std::move(value));
      return true;
    } else {
      return r.skip_value();
    }
  }

  template <class Reader>
  static bool read_object(Reader& r, T& out) {
    if (!r.enter_object()) return false;
    bool seen[kFields > 0 ? kFields : 1] = {};
    bool has = false;
    std::string_view key;
    while (true) {
      if (!r.next_key(key, has)) return false;
      if (!has) break;
      const int index = find_field(key);
      if (index < 0) {
        if (!read_unknown_member(r, out, key)) return false;
        continue;
      }
      if (seen[index]) return r.fail_repeated_key(messages::duplicate_field(key));
      seen[index] = true;
      if (!read_field_at(r, out, static_cast<std::size_t>(index), std::make_index_sequence<kFields>{})) return false;
    }
    return settle_absent(r, out, seen, std::make_index_sequence<kFields>{});
  }

  static std::string expected_elements(std::string_view name) {
    return expected(name) + " with " + std::to_string(kFields) + (kFields == 1 ? " element" : " elements");
  }

  // The positional form: fields in declaration order; missing trailing fields are an error
  // unless defaulted.
  template <class Reader, std::size_t... I>
  static bool read_positional(Reader& r, T& out, [[maybe_unused]] std::string_view name, std::index_sequence<I...>) {
    if (!r.enter_array()) return false;
    bool ok = true;
    bool ended = false;
    [[maybe_unused]] std::size_t count = 0;
    (
        [&] {
          if (!ok) return;
          if (!ended) {
            bool has = false;
            if (!r.next_element(has)) {
              ok = false;
              return;
            }
            ended = !has;
          }
          const auto& field = std::get<I>(spec.fields);
          if (!ended) {
            ok = read_field<I>(r, out);
            ++count;
          } else if (field.presence != Presence::Defaulted) {
            ok = r.fail(messages::invalid_length(count, expected_elements(name)));
          }
        }(),
        ...);
    if (!ok) return false;
    if (ended) return true;
    bool has = false;
    if (!r.next_element(has)) return false;
    return !has || r.fail_extra_element(kFields);
  }

  template <class Reader>
  static bool read(Reader& r, T& out) {
    return read_named(r, out, spec.name);
  }

  // Reads the record under another name in messages, for a record that also serves as the
  // body of a tagged variant.
  template <class Reader>
  static bool read_named(Reader& r, T& out, std::string_view name) {
    switch (r.peek()) {
      case Shape::Object: return read_object(r, out);
      case Shape::Array: return read_positional(r, out, name, std::make_index_sequence<kFields>{});
      default: return r.fail_invalid_type(expected(name));
    }
  }

  static void write(Writer& w, const T& value) {
    w.begin_object();
    write_members(w, value);
    if constexpr (kKeepsUnknown) {
      const Value& kept = value.*(spec.unknown_members);
      if (kept.is_object()) {
        for (const Member& member : kept.members()) {
          if (find_field(member.key) >= 0) continue;
          w.key(member.key);
          w.value(member.value);
        }
      }
    }
    w.end_object();
  }

  // The declared members alone, into an object the caller has begun: for a form that writes
  // members of its own after the record's.
  static void write_members(Writer& w, const T& value) {
    std::apply(
        [&](const auto&... field) {
          (
              [&] {
                using Member = typename std::remove_cvref_t<decltype(field)>::member_type;
                const Member& member = value.*(field.member);
                if constexpr (IsOptional<Member>::value) {
                  if (!member && field.when_none == WhenNone::LeaveOut) return;
                } else if constexpr (requires { member.empty(); }) {
                  if (member.empty() && field.when_none == WhenNone::LeaveOut) return;
                }
                w.key(field.key);
                Codec<Member>::write(w, member);
              }(),
              ...);
        },
        spec.fields);
  }
};

}  // namespace vantorix::common::json
