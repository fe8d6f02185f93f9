/*
 * Moves word times off silence in two steps. The envelope reduces the samples to one level per 10
 * ms and derives from those levels the threshold below which a window is silent. refine_words then
 * goes through the words from left to right, since refining a word may also move the start of the
 * next one, and a second pass removes the overlaps that remain.
 */
#include "transcription/word_refinement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vantorix::transcription {
namespace {

constexpr std::size_t kWindowSamples = 160;
constexpr std::uint64_t kWindowMs = 10;
// A silence this many windows long (120 ms) inside a word moves the word.
constexpr std::uint64_t kLongSilenceWindows = 12;
constexpr std::uint64_t kShortestRefinedMs = 20;

struct SilentRun {
  std::uint64_t start;
  std::uint64_t end;
  std::uint64_t windows;
};

// The longest silence of at least 120 ms inside [start, end); the earliest among equals.
std::optional<SilentRun> longest_silence(const EnergyEnvelope& envelope, std::uint64_t start, std::uint64_t end) {
  std::optional<SilentRun> best;
  std::optional<SilentRun> current;
  // Starts on the window grid: a word from 1234 ms is examined from 1230.
  for (std::uint64_t t = start / kWindowMs * kWindowMs; t < end; t += kWindowMs) {
    if (!envelope.is_silent_at(t)) {
      current.reset();
      continue;
    }
    if (!current) {
      // The first window may begin before the word, so the run's start is held inside it.
      current = SilentRun{std::max(t, start), 0, 0};
    }
    ++current->windows;
    // A run becomes a candidate at its twelfth window and grows with each further one; the strict
    // comparison keeps the earlier of two equal runs.
    if (current->windows >= kLongSilenceWindows) {
      current->end = std::min(t + kWindowMs, end);
      if (!best || current->windows > best->windows) best = current;
    }
  }
  return best;
}

void refine_word(std::vector<TimedText>& words, std::size_t i, const EnergyEnvelope& envelope) {
  const std::uint64_t s = words[i].start;
  const std::uint64_t e = words[i].end;
  if (e <= s + kShortestRefinedMs) return;
  std::uint64_t c = s;
  std::uint64_t p = e;
  if (const auto run = longest_silence(envelope, s, e)) {
    // For a word from 1000 to 2000, silence from 1000 to 1300 has its middle at 1150, before 1500,
    // so the word starts at 1300. Silence from 1700 to 1900 ends the word at 1700, and a next word
    // starting at 2000 is moved back to 1900, taking over the sound after the silence.
    const std::uint64_t run_middle = run->start + (run->end - run->start) / 2;
    const std::uint64_t word_middle = s + (e - s) / 2;
    if (run_middle < word_middle) {
      c = run->end;
    } else {
      p = run->start;
      if (i + 1 < words.size() && run->end < e && run->end < words[i + 1].start) words[i + 1].start = run->end;
    }
  }
  while (p > c + kWindowMs && envelope.is_silent_at(p - kWindowMs)) p -= kWindowMs;
  while (c + kWindowMs < p && envelope.is_silent_at(c)) c += kWindowMs;
  // A word silent from end to end has the same middle as its silence, so p falls to its start,
  // nothing is left between c and p, and the word keeps its times.
  if (c < p) {
    words[i].start = c;
    words[i].end = p;
  }
}

}  // namespace

EnergyEnvelope::EnergyEnvelope(std::span<const float> samples) {
  windows_.reserve((samples.size() + kWindowSamples - 1) / kWindowSamples);
  for (std::size_t at = 0; at < samples.size(); at += kWindowSamples) {
    const auto window = samples.subspan(at, std::min(kWindowSamples, samples.size() - at));
    double sum = 0;
    for (const float sample : window) sum += static_cast<double>(sample) * sample;
    windows_.push_back(static_cast<float>(std::sqrt(sum / static_cast<double>(window.size()))));
  }
  std::vector<float> finite;
  finite.reserve(windows_.size());
  for (const float value : windows_) {
    if (std::isfinite(value)) finite.push_back(value);
  }
  // Without a finite level the threshold stays 0, and no window inside the audio counts as silent.
  if (finite.empty()) return;
  const std::size_t index = std::min(finite.size() - 1, finite.size() * 95 / 100);
  // Reorders the copy, not windows_, whose order is the time. Of 100 levels the one at index 95 is
  // taken.
  std::nth_element(finite.begin(), finite.begin() + static_cast<std::ptrdiff_t>(index), finite.end());
  // A level of 0.05 gives 0.0075, while 0.2 would give 0.03 and is held at 0.018.
  threshold_ = std::min(0.15f * finite[index], 0.018f);
}

bool EnergyEnvelope::is_silent_at(std::uint64_t ms) const {
  const std::uint64_t window = ms / kWindowMs;
  if (window >= windows_.size()) return true;
  // A NaN compares false, so it never counts as silent.
  return windows_[window] < threshold_;
}

void refine_words(std::vector<TimedText>& words, const EnergyEnvelope& envelope) {
  for (std::size_t i = 0; i < words.size(); ++i) refine_word(words, i, envelope);
  for (std::size_t i = 1; i < words.size(); ++i) {
    // The start never passes the word's own end: after a word ending at 500, one from 450 to 480
    // becomes empty at 480.
    if (words[i].start < words[i - 1].end) words[i].start = std::min(words[i - 1].end, words[i].end);
  }
}

}  // namespace vantorix::transcription
