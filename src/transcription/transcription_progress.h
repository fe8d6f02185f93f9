#pragma once

#include "common/json/json.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::transcription {

namespace json = common::json;

inline constexpr std::string_view kTranscriptionProgressEvent = "transcription-progress";

// The stages of a job, in the order it reaches them.
inline constexpr std::string_view kStageQueued = "queued";
inline constexpr std::string_view kStageModel = "model";
inline constexpr std::string_view kStageAudio = "audio";
inline constexpr std::string_view kStageTranscribing = "transcribing";
inline constexpr std::string_view kStageDone = "done";
inline constexpr std::string_view kStageError = "error";

// The payload of "transcription-progress".
struct TranscriptionProgress {
  std::string project_id;
  std::string stage;
  std::optional<double> fraction;  // within the stage; a download's may pass 1
  std::optional<std::string> message;

  friend bool operator==(const TranscriptionProgress&, const TranscriptionProgress&) = default;
};

constexpr auto json_record(json::Tag<TranscriptionProgress>) {
  using P = TranscriptionProgress;
  return json::record<P>("TranscriptionProgress", json::required("projectId", &P::project_id),
                         json::required("stage", &P::stage), json::defaulted("fraction", &P::fraction),
                         json::defaulted("message", &P::message));
}

// Sends one progress event to every window; delivery is not awaited. Callable from any thread.
using ProgressEmitter = std::function<void(const TranscriptionProgress&)>;

// What the recognition calls with its percentages: each becomes a "transcribing" event with the
// percentage, clamped to 0..100, as a fraction.
std::function<void(int percent)> transcription_progress_reporter(ProgressEmitter emit, std::string project_id);

}  // namespace vantorix::transcription
