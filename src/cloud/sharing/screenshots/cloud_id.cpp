/*
 * Accepts or refuses an id by its length first, then by its characters.
 */
#include "cloud/sharing/screenshots/cloud_id.h"

#include <algorithm>
#include <cstddef>

namespace vantorix::cloud {
namespace {

constexpr std::size_t kLongestCloudId = 64;

bool is_ascii_letter_or_digit(char c) {
  // Plain ranges, unlike std::isalnum, do not depend on the locale.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

bool is_valid_cloud_id(std::string_view id) {
  // all_of is true for an empty range, so the empty id needs its own check.
  return !id.empty() && id.size() <= kLongestCloudId && std::ranges::all_of(id, is_ascii_letter_or_digit);
}

}  // namespace vantorix::cloud
