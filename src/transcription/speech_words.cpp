/*
 * Turns one recognised segment and its tokens into trimmed text with millisecond times. Tokens are
 * taken in order: special ones are skipped, the rest are clamped into the segment and joined into
 * words. Filtering waits until the words are whole, and the pass that orders the starts comes
 * last, so that it compares words that really remain.
 */
#include "transcription/speech_words.h"

#include "common/json/utf8.h"
#include "common/white_space.h"
#include "transcription/transcription_errors.h"

#include <algorithm>
#include <string>

namespace vantorix::transcription {
namespace {

// A negative time counts as 0, since the cast would wrap it to a huge value; 150 becomes 1500 ms.
std::uint64_t milliseconds_of(std::int64_t hundredths) {
  return static_cast<std::uint64_t>(std::max<std::int64_t>(hundredths, 0)) * 10;
}

bool is_dropped_word(const TimedText& word) {
  return is_non_speech_annotation(word.text) || has_no_alphanumeric(word.text);
}

}  // namespace

bool is_non_speech_annotation(std::string_view text) {
  text = common::trim_white_space(text);
  if (text.empty()) return true;
  // A lone asterisk is its own front and back, so without this it would pass as enclosed.
  if (text.size() < 2) return false;
  const auto enclosed = [&](char open, char close) { return text.front() == open && text.back() == close; };
  return enclosed('(', ')') || enclosed('[', ']') || enclosed('*', '*');
}

std::optional<SegmentWords> segment_words(const SpeechSegment& segment, std::int32_t end_of_text) {
  SegmentWords out;
  out.segment.start = milliseconds_of(segment.t0);
  out.segment.end = std::max(milliseconds_of(segment.t1), out.segment.start);
  out.segment.text = std::string(common::trim_white_space(common::json::utf8_lossy(segment.text)));
  if (is_non_speech_annotation(out.segment.text)) return std::nullopt;

  const std::uint64_t start = out.segment.start;
  const std::uint64_t end = out.segment.end;
  for (const SpeechToken& token : segment.tokens) {
    if (token.id >= end_of_text) continue;
    const std::string raw = common::json::utf8_lossy(token.text);
    const std::string_view trimmed = common::trim_white_space(raw);
    if (trimmed.empty()) continue;
    const std::uint64_t token_start = milliseconds_of(token.t0);
    const std::uint64_t token_end = milliseconds_of(token.t1);
    // In a segment of 1000 to 2000, a token of 900 to 2100 becomes 1000 to 2000, and one of 2300
    // to 2400 becomes the empty span 2000 to 2000.
    const std::uint64_t a = token_start < start ? start : std::min(token_start, end);
    const std::uint64_t b = token_end < a ? a : std::min(token_end, end);
    // " Hello" starts a word, while "," and " -" join the one before; the first text token starts
    // a word whatever it holds.
    const bool starts_word = out.words.empty() || (raw.starts_with(' ') && !has_no_alphanumeric(trimmed));
    if (starts_word) {
      out.words.push_back({a, b, std::string(trimmed)});
    } else {
      TimedText& last = out.words.back();
      last.text += trimmed;
      last.end = std::max(last.end, b);
    }
  }
  std::erase_if(out.words, is_dropped_word);
  for (std::size_t i = 1; i < out.words.size(); ++i) {
    TimedText& word = out.words[i];
    // After a word that ends at 1500, one of 1200 to 1400 becomes 1500 to 1500.
    word.start = std::max(word.start, out.words[i - 1].end);
    word.end = std::max(word.end, word.start);
  }
  return out;
}

}  // namespace vantorix::transcription
