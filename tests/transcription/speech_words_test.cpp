// Segments and words from the recogniser's tokens, and word times moved off silence.
#include "transcription/speech_words.h"
#include "transcription/word_refinement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vantorix::transcription {
namespace {

// Ids from this one on are not text: the segment test below passes kEot and kEot + 1, and neither
// token reaches a word.
constexpr std::int32_t kEot = 50257;

// The id 100 lies below kEot, so the token counts as text. Token and segment times are in units of
// 10 ms, while the words that come out are in milliseconds.
SpeechToken text_token(std::string text, std::int64_t t0, std::int64_t t1) { return {100, t0, t1, std::move(text)}; }

TEST(NonSpeechAnnotation, KnowsBracketedMarkersFromSpeech) {
  // Surrounding spaces are ignored and blank text counts as a marker. Otherwise one pair must
  // enclose the whole text: a lone opening sign has no partner, "**" is a pair with nothing
  // inside, and "(a) b" goes on after its marker.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"[BLANK_AUDIO]", true},
      {" (music) ", true},
      {"*laughs*", true},
      {"", true},
      {"   ", true},
      {"(", false},
      {"[", false},
      {"*", false},
      {"**", true},
      {"(a) b", false},
      {"Hello", false},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(is_non_speech_annotation(text), expected) << text;
}

TEST(SegmentWords, JoinsTokensIntoWordsBySpacesAndLetters) {
  SpeechSegment segment{0, 100, " Hello, world", {}};
  // " ," starts with a space but holds no letter, so it joins the word before it and moves the end
  // of "Hello," from 400 to 450 ms. " world" has both a space and letters and opens a new word.
  segment.tokens = {{kEot + 1, 0, 0, "[_BEG_]"}, text_token(" Hel", 0, 20),    text_token("lo", 20, 40),
                    text_token(" ,", 40, 45),    text_token(" world", 50, 90), {kEot, 90, 100, "<|endoftext|>"}};
  const auto words = segment_words(segment, kEot);
  ASSERT_TRUE(words);
  EXPECT_EQ(words->segment, (TimedText{0, 1000, "Hello, world"}));
  EXPECT_EQ(words->words, (std::vector<TimedText>{{0, 450, "Hello,"}, {500, 900, "world"}}));
}

TEST(SegmentWords, ClampsTimesDropsPunctuationWordsAndKeepsStartsInOrder) {
  SpeechSegment segment{10, 50, "- Yes no", {}};
  // The segment runs from 100 to 500 ms. "Yes" would start at 50 and is raised to 100; "no" would
  // start at 250, before "Yes" ends, so it starts at 300, and its end at 700 is cut to 500. The
  // blank and the "[x]" token add nothing to the text.
  segment.tokens = {text_token(" -", 5, 8), text_token(" Yes", 5, 30), text_token(" no", 25, 70),
                    text_token("  ", 30, 40), text_token(" [x]", 40, 45)};
  const auto words = segment_words(segment, kEot);
  ASSERT_TRUE(words);
  EXPECT_EQ(words->words, (std::vector<TimedText>{{100, 300, "Yes"}, {300, 500, "no"}}))
      << "the dash opens the segment alone and is dropped; times stay inside the segment";

  // A negative start becomes 0, and an end before the start is raised to it, which leaves a word
  // of 0 ms rather than none.
  SpeechSegment backwards{-5, -9, "Hi", {text_token(" Hi", 3, 1)}};
  const auto clamped = segment_words(backwards, kEot);
  ASSERT_TRUE(clamped);
  EXPECT_EQ(clamped->segment, (TimedText{0, 0, "Hi"}));
  EXPECT_EQ(clamped->words, (std::vector<TimedText>{{0, 0, "Hi"}}));
}

TEST(SegmentWords, DropsAnnotationSegmentsAndReplacesBrokenUtf8) {
  EXPECT_FALSE(segment_words({0, 100, " [BLANK_AUDIO]", {text_token(" [BLANK_AUDIO]", 0, 100)}}, kEot));
  // A lone bracket is not a marker, so this segment is kept even without tokens.
  EXPECT_TRUE(segment_words({0, 100, "(", {}}, kEot));
  // The byte c3 opens a two-byte character that is never completed. It comes out as U+FFFD, which
  // is ef bf bd in UTF-8.
  const auto broken = segment_words({0, 100, "caf\xc3", {text_token(" caf\xc3", 0, 100)}}, kEot);
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->segment.text, "caf\xef\xbf\xbd");
}

// Audio of `loud_ms` loud milliseconds, `quiet_ms` silent, and so on, at 16 kHz.
std::vector<float> audio(std::initializer_list<std::pair<int, bool>> stretches) {
  std::vector<float> samples;
  // 16 kHz means 16 samples for each millisecond.
  for (const auto& [ms, is_loud] : stretches) samples.insert(samples.end(), ms * 16, is_loud ? 0.5f : 0.0f);
  return samples;
}

TEST(WordRefinement, FindsTheThresholdFromTheLoudestWindows) {
  // The threshold follows the loudness only up to a limit: 0.1 gives 0.015, while 0.5 gives 0.018
  // and not five times as much.
  EXPECT_FLOAT_EQ(EnergyEnvelope(audio({{1000, true}})).threshold(), 0.018f);
  EXPECT_FLOAT_EQ(EnergyEnvelope(std::vector<float>(160, 0.1f)).threshold(), 0.015f);
  const EnergyEnvelope zeros(std::vector<float>(1600, 0.0f));
  EXPECT_FLOAT_EQ(zeros.threshold(), 0.0f);
  // The 1600 samples last 100 ms, so 50 is inside the audio and 100 is the first millisecond past
  // it.
  EXPECT_FALSE(zeros.is_silent_at(50)) << "nothing is below a threshold of 0";
  EXPECT_TRUE(zeros.is_silent_at(100)) << "past the audio";
  // NaN must not spread into the threshold, since every comparison with it would then be false.
  const EnergyEnvelope broken(std::vector<float>(320, std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FLOAT_EQ(broken.threshold(), 0.0f);
  EXPECT_FALSE(broken.is_silent_at(0));
}

TEST(WordRefinement, MovesWordsOffSilenceInsideThem) {
  struct Case {
    std::string name;
    std::vector<float> samples;
    std::vector<TimedText> words;
    std::vector<TimedText> refined;
  };
  // In the second case the silence runs from 350 to 500 ms, so "a" ends at 350 and "b" is moved
  // back from 600 to 500, where the sound resumes. In the last case trimming would leave nothing
  // of the word, so its times stay.
  const std::vector<Case> cases = {
      {"silence in the first half: the word begins after it",
       audio({{150, false}, {350, true}}),
       {{0, 500, "a"}},
       {{150, 500, "a"}}},
      {"silence in the second half: the word ends before it, the next starts after",
       audio({{350, true}, {150, false}, {500, true}}),
       {{0, 520, "a"}, {600, 1000, "b"}},
       {{0, 350, "a"}, {500, 1000, "b"}}},
      {"a word of 20 ms keeps its times", audio({{100, false}}), {{10, 30, "a"}}, {{10, 30, "a"}}},
      {"short silence only trimmed at the edges",
       audio({{50, false}, {400, true}, {50, false}}),
       {{0, 500, "a"}},
       {{50, 450, "a"}}},
      {"a word wholly in silence keeps its times",
       audio({{100, true}, {500, false}}),
       {{200, 400, "a"}},
       {{200, 400, "a"}}},
  };
  for (const auto& c : cases) {
    // refine_words changes the words in place, so it works on a copy of the case's list.
    auto words = c.words;
    refine_words(words, EnergyEnvelope(c.samples));
    EXPECT_EQ(words, c.refined) << c.name;
  }
}

}  // namespace
}  // namespace vantorix::transcription
