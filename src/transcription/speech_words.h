#pragma once

#include "settings/timed_text.h"
#include "transcription/speech_engine.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Segments and words from the recogniser's segments and tokens. Thread-safe: pure functions.
namespace vantorix::transcription {

using settings::TimedText;

// A segment in milliseconds with its words, before the words are refined against the audio.
struct SegmentWords {
  TimedText segment;
  std::vector<TimedText> words;
};

// True for a text that, trimmed, is empty or an annotation rather than speech: in parentheses,
// in square brackets, or (longer than one character) between asterisks.
bool is_non_speech_annotation(std::string_view text);

// The segment's times and text, and its words: text tokens (ids below `end_of_text`) joined
// into words (a token that starts with a space and holds a letter or digit starts a word, the
// rest join the word before), clamped into the segment, annotations and punctuation-only words
// dropped, starts kept in order. None for an annotation segment.
std::optional<SegmentWords> segment_words(const SpeechSegment& segment, std::int32_t end_of_text);

}  // namespace vantorix::transcription
