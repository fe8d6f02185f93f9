/*
 * Pins the text that describe_audio_ranges builds from a published file's kept ranges: start and
 * end joined by "-", ranges joined by commas.
 */
#include "cloud/sharing/publishing/audio_key.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantorix::cloud {
namespace {

using library::SourceRange;

TEST(AudioKey, WritesTheKeptRangesInWholeMilliseconds) {
  // Halves round away from zero, so 1500.5 gives 1501 and -0.5 gives -1. Values beyond 64 bits
  // stop at its limits. An empty list gives "" and a missing one "unknown", which keeps the two
  // apart.
  const struct {
    std::optional<std::vector<SourceRange>> ranges;
    std::string key;
  } rows[] = {
      {std::vector<SourceRange>{{0, 1500.5, {}}, {2000.4, 3999.6, {}}}, "0-1501,2000-4000"},
      {std::vector<SourceRange>{{-0.5, 0.49, {}}}, "-1-0"},
      {std::vector<SourceRange>{{1e300, -1e300, {}}}, "9223372036854775807--9223372036854775808"},
      {std::vector<SourceRange>{}, ""},
      {std::nullopt, "unknown"},
  };
  for (const auto& row : rows) {
    library::PublishedFile published;
    published.audio_ranges = row.ranges;
    EXPECT_EQ(describe_audio_ranges(published), row.key);
  }
}

}  // namespace
}  // namespace vantorix::cloud
