/*
 * Turns the bare percentages that recognition reports into progress events, through a callback
 * that owns its emitter and project id.
 */
#include "transcription/transcription_progress.h"

#include <algorithm>
#include <utility>

namespace vantorix::transcription {

std::function<void(int percent)> transcription_progress_reporter(ProgressEmitter emit, std::string project_id) {
  return [emit = std::move(emit), project_id = std::move(project_id)](int percent) {
    // 42 goes out as 0.42, and 130 as 1.0.
    const int clamped = std::clamp(percent, 0, 100);
    emit({project_id, std::string(kStageTranscribing), clamped / 100.0, std::nullopt});
  };
}

}  // namespace vantorix::transcription
