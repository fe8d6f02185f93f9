#pragma once

#include "common/result.h"
#include "settings/timed_text.h"
#include "transcription/transcriber.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::transcription {

using settings::TimedText;

// What a successful recognition found: segments and words in milliseconds from the start of the
// audio, and the language the model detected.
struct WhisperOutput {
  std::vector<TimedText> segments;
  std::vector<TimedText> words;
  std::optional<std::string> language;
};

struct WhisperRun {
  std::string_view model_id;
  std::filesystem::path model_path;
  std::span<const float> samples;  // 16 kHz mono
  // Set from another thread to stop the run; read by the library's abort callback.
  const std::atomic<bool>* cancel = nullptr;
  // The library's progress in per cent, as it reports it.
  std::function<void(int percent)> on_progress;
};

// Runs the speech model over the samples: the transcriber's loaded model when it is the same
// id, else the file loaded (and kept for the next run). Words come from the token times,
// refined against the audio's energy. Fails with the user's sentence: "Transcription is
// unavailable", "Could not load the transcription model: {}", "Could not start the
// transcription model: {}", "cancelled", "Transcription failed. {}". Blocking: minutes.
common::Result<WhisperOutput> run_whisper(Transcriber& transcriber, const WhisperRun& run);

// The number of threads a run uses: the processors available, at most 8; 4 when unknown.
int recognition_thread_count();

}  // namespace vantorix::transcription
