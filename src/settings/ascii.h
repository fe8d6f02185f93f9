#pragma once

// Character classes of the identifiers and keys that the records accept: ASCII only, whatever
// the locale says.
namespace vantorix::settings {

constexpr bool is_ascii_alphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace vantorix::settings
