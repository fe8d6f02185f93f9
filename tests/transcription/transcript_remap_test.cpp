// Transcripts moved onto an edited timeline: which range each word or segment lands in, and how
// words regroup into segments.
#include "transcription/transcript_remap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vantorix::transcription {
namespace {

TranscriptFile with(std::vector<TimedText> segments, std::vector<TimedText> words) {
  return new_transcript_file("whisper-base", "en", 10000, std::move(segments), std::move(words));
}

TEST(RemapTranscript, MapsEachWordIntoItsBestRange) {
  struct Case {
    std::string name;
    std::vector<KeptRange> kept;
    TimedText word;
    std::vector<TimedText> mapped;  // empty: dropped (and nothing answered)
  };
  // The second range begins at 1000 on the edited timeline, because the first keeps 1000 ms, so
  // 5200 becomes 1000 + 200 = 1200. A word needs at least half of its length in one range: 800 to
  // 1100 has 200 of 300 ms inside and is clipped, while 900 to 1300 has 100 of 400 and is dropped.
  // A range includes its start but not its end, which decides the 0 ms words. Skipped ranges take
  // up no edited time. With a start of 0.5, 100 maps to 99.5 and rounds to 100.
  const std::vector<Case> cases = {
      {"inside the second range", {{0, 1000}, {5000, 6000}}, {5200, 5400, "a"}, {{1200, 1400, "a"}}},
      {"in a cut", {{0, 1000}, {5000, 6000}}, {2000, 2500, "a"}, {}},
      {"straddles an end, mostly inside", {{0, 1000}, {5000, 6000}}, {800, 1100, "a"}, {{800, 1000, "a"}}},
      {"overlaps less than half", {{0, 1000}}, {900, 1300, "a"}, {}},
      {"equal overlaps: the later range", {{0, 1000}, {1000, 2000}}, {900, 1100, "a"}, {{1000, 1100, "a"}}},
      {"0 ms word inside a range", {{0, 1000}}, {500, 500, "a"}, {{500, 500, "a"}}},
      {"0 ms word at a range's end", {{0, 500}}, {500, 500, "a"}, {}},
      {"unusable ranges skipped",
       {{300, 300}, {NAN, 900}, {2000, 1000}, {0, 1000}},
       {100, 200, "a"},
       {{100, 200, "a"}}},
      {"only unusable ranges", {{300, 300}, {1000, 0}}, {100, 200, "a"}, {}},
      {"half milliseconds round away from zero", {{0.5, 1000.5}}, {100, 200, "a"}, {{100, 200, "a"}}},
  };
  for (const auto& c : cases) {
    // One source segment spans the whole recording, so the word's position alone decides the
    // result.
    const auto remapped = remap_transcript_to_edit(with({{0, 10000, "s"}}, {c.word}), c.kept);
    if (c.mapped.empty()) {
      // When nothing survives there is no transcript at all, rather than an empty one.
      EXPECT_FALSE(remapped) << c.name;
    } else {
      ASSERT_TRUE(remapped) << c.name;
      EXPECT_EQ(remapped->words, c.mapped) << c.name;
    }
  }
}

TEST(RemapTranscript, StartsANewSegmentAtEachCutRangeAndSourceSegment) {
  const std::vector<KeptRange> kept = {{0, 1000}, {5000, 6000}};
  // "gone" lies in the cut but is listed between "two" and "three". Dropping it splits their
  // segment, although both share a range and a source segment and are as close in time, 100 ms, as
  // "one" and "two". The last two words come from the second range, so 5100 to 5600 becomes 1100
  // to 1600.
  const auto file = with({{0, 3000, "one two three"}, {5000, 6000, "four five"}}, {{100, 300, "one"},
                                                                                   {400, 600, "two"},
                                                                                   {2000, 2500, "gone"},
                                                                                   {700, 900, "three"},
                                                                                   {5100, 5300, "four"},
                                                                                   {5400, 5600, "five"}});
  const auto remapped = remap_transcript_to_edit(file, kept);
  ASSERT_TRUE(remapped);
  EXPECT_EQ(remapped->segments,
            (std::vector<TimedText>{{100, 600, "one two"}, {700, 900, "three"}, {1100, 1600, "four five"}}));
  EXPECT_EQ(remapped->words.size(), 5u);

  // Here no word is dropped and both lie in one range, so the change of source segment is the only
  // reason left for a split.
  const auto same_range = remap_transcript_to_edit(
      with({{0, 500, "a"}, {500, 1000, "b"}}, {{100, 200, "a"}, {600, 700, "b"}}), std::vector<KeptRange>{{0, 1000}});
  ASSERT_TRUE(same_range);
  EXPECT_EQ(same_range->segments, (std::vector<TimedText>{{100, 200, "a"}, {600, 700, "b"}}))
      << "two source segments stay two";
}

TEST(RemapTranscript, MapsSegmentsOneToOneWithoutWords) {
  const std::vector<KeptRange> kept = {{0, 1000}, {5000, 6000}};
  // Without words the segments themselves are mapped by the same range rules and keep their texts.
  // "late" starts with the second range, so it lands at 1000.
  const auto remapped =
      remap_transcript_to_edit(with({{100, 900, "kept"}, {2000, 3000, "cut"}, {5000, 5500, "late"}}, {}), kept);
  ASSERT_TRUE(remapped);
  EXPECT_EQ(remapped->segments, (std::vector<TimedText>{{100, 900, "kept"}, {1000, 1500, "late"}}));
  EXPECT_TRUE(remapped->words.empty());
  EXPECT_FALSE(remap_transcript_to_edit(with({{2000, 3000, "cut"}}, {}), kept));
}

}  // namespace
}  // namespace vantorix::transcription
