#pragma once

#include "settings/timed_text.h"

#include <span>
#include <vector>

// Word times moved off stretches of silence, by the energy of the audio. Thread-safe: pure.
namespace vantorix::transcription {

using settings::TimedText;

// The audio's energy per 10 ms, with the level below which a window counts as silent.
class EnergyEnvelope {
 public:
  // One root mean square per window of 160 samples (the last may be shorter), in one pass.
  explicit EnergyEnvelope(std::span<const float> samples);

  bool empty() const { return windows_.empty(); }
  // 0.15 times the 95th percentile of the finite window values, at most 0.018; 0 without any.
  float threshold() const { return threshold_; }
  // Whether the window at `ms` (⌊ms / 10⌋) lies past the audio or is below the threshold.
  bool is_silent_at(std::uint64_t ms) const;

 private:
  std::vector<float> windows_;
  float threshold_ = 0;
};

// Moves the words of one segment off silence of 120 ms or more inside them (a word begins after
// silence in its first half and ends before silence in its second half) and trims silent
// windows at both ends; words of 20 ms or less keep their times.
void refine_words(std::vector<TimedText>& words, const EnergyEnvelope& envelope);

}  // namespace vantorix::transcription
