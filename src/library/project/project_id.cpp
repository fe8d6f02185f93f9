/*
 * Checks project ids by length and alphabet alone, and makes new ones from random UUIDs.
 */
#include "library/project/project_id.h"

#include "common/random_text.h"

#include <cstddef>

namespace vantorix::library {
namespace {

constexpr std::size_t kProjectIdLength = 36;

bool is_id_character(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '-';
}

}  // namespace

bool is_valid_project_id(std::string_view id) {
  // This also rejects the empty text, which the loop below would let through.
  if (id.size() != kProjectIdLength) return false;
  for (const char c : id) {
    if (!is_id_character(c)) return false;
  }
  return true;
}

std::string new_project_id() { return common::random_uuid(); }

}  // namespace vantorix::library
