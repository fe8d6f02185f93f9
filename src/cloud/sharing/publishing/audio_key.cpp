/*
 * Turns a published file's kept ranges into a text key, passing both bounds of each range through
 * one rounding helper that gives a whole number for any double.
 */
#include "cloud/sharing/publishing/audio_key.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace vantorix::cloud {
namespace {

std::int64_t whole_milliseconds(double ms) {
  if (std::isnan(ms)) return 0;
  const double rounded = std::round(ms);
  // 2^63 is the first double past the largest 64-bit value; the lowest one is exactly -2^63.
  if (rounded >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (rounded <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(rounded);
}

}  // namespace

std::string describe_audio_ranges(const library::PublishedFile& published) {
  if (!published.audio_ranges) return std::string(kUnknownAudioKey);
  std::string key;
  for (const library::SourceRange& range : *published.audio_ranges) {
    if (!key.empty()) key += ',';
    // Ranges 0 to 1500.4 and 2000 to 3000.5 give "0-1500,2000-3001".
    key += std::to_string(whole_milliseconds(range.start_ms)) + "-" + std::to_string(whole_milliseconds(range.end_ms));
  }
  return key;
}

}  // namespace vantorix::cloud
