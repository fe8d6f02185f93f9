/*
 * Finds a header by scanning the entries in arrival order, folding only A to Z.
 */
#include "app/dispatch/request_headers.h"

#include <algorithm>

namespace vantorix::app {
namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  // Sizes are compared first because this form of std::equal would read past the end of a shorter
  // `b`.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

}  // namespace

const std::string* RequestHeaders::find(std::string_view name) const {
  for (const auto& [key, value] : entries_) {
    if (equal_ignoring_case(key, name)) return &value;
  }
  return nullptr;
}

}  // namespace vantorix::app
