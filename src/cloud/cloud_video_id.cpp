/*
 * Checks an id's length first, then each byte against a fixed ASCII set.
 */
#include "cloud/cloud_video_id.h"

#include <algorithm>
#include <cstddef>

namespace vantorix::cloud {
namespace {

constexpr std::size_t kMaxVideoIdBytes = 64;

bool is_video_id_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

bool is_cloud_video_id(std::string_view id) {
  // all_of is true for an empty range, so emptiness needs its own test.
  return !id.empty() && id.size() <= kMaxVideoIdBytes && std::ranges::all_of(id, is_video_id_character);
}

}  // namespace vantorix::cloud
