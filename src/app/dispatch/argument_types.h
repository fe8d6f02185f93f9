#pragma once

#include "common/json/json.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The words in which the command table names the type of a keyed argument. A typed row takes its
// word from the C++ type it reads; a row whose command is not served yet spells it out. A named
// record is called by its name ("CaptureSource"), a list of records "array of NewVersion".
namespace vantorix::app::argument_types {

inline constexpr std::string_view kText = "text";
inline constexpr std::string_view kUnsigned64 = "unsigned 64-bit";
inline constexpr std::string_view kUnsigned32 = "unsigned 32-bit";
inline constexpr std::string_view kNumber = "number";
inline constexpr std::string_view kBoolean = "boolean";
inline constexpr std::string_view kAnyJson = "any JSON";
inline constexpr std::string_view kJsonArray = "array of JSON values";
inline constexpr std::string_view kArrayOf = "array of ";

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// "struct Settings" → "Settings", "internally tagged enum CaptureSource" → "CaptureSource": the
// name is the last word of what the reader expects.
inline std::string name_in(std::string expected) {
  const auto space = expected.rfind(' ');
  return space == std::string::npos ? expected : expected.substr(space + 1);
}

}  // namespace detail

template <class T>
std::string word_for() {
  namespace json = common::json;
  if constexpr (std::is_same_v<T, std::string>) {
    return std::string(kText);
  } else if constexpr (std::is_same_v<T, std::uint64_t>) {
    return std::string(kUnsigned64);
  } else if constexpr (std::is_same_v<T, std::uint32_t>) {
    return std::string(kUnsigned32);
  } else if constexpr (std::is_same_v<T, double>) {
    return std::string(kNumber);
  } else if constexpr (std::is_same_v<T, bool>) {
    return std::string(kBoolean);
  } else if constexpr (std::is_same_v<T, json::Value>) {
    return std::string(kAnyJson);
  } else if constexpr (std::is_same_v<T, std::vector<json::Value>>) {
    return std::string(kJsonArray);
  } else if constexpr (json::JsonEnum<T>) {
    return std::string(kText);  // a unit enumeration is sent as its text
  } else if constexpr (detail::IsVector<T>::value) {
    return std::string(kArrayOf) + word_for<typename T::value_type>();
  } else {
    return detail::name_in(json::Codec<T>::expected());
  }
}

}  // namespace vantorix::app::argument_types
