#pragma once

#include <string>
#include <string_view>

// Character classes of the identifiers and keys that the records accept: ASCII only, whatever
// the locale says.
namespace vantorix::settings {

constexpr bool is_ascii_alphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The text with A–Z in lower case and every other byte as it is.
inline std::string ascii_lowercase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace vantorix::settings
