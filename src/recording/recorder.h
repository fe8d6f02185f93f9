#pragma once

#include "common/guarded.h"
#include "common/json/json.h"
#include "recording/stream_recording.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::recording {

inline constexpr std::string_view kRecorderUnavailable = "Recorder is unavailable";

// Managed state: the one running recording of the application, if any. Empty means idle.
// Thread rule: reached through its guard only; every command holds it for one step at a time and
// never across the start or the stop of a stream, nor together with the library's lock.
struct Recorder {
  std::optional<RecordingSession> session;
};

// The reply of `recording_state`.
struct RecordingState {
  std::string project_id;
  std::uint64_t elapsed_ms = 0;  // recorded so far, pauses left out, truncated
  bool paused = false;

  friend bool operator==(const RecordingState&, const RecordingState&) = default;
};

constexpr auto json_record(json::Tag<RecordingState>) {
  return json::record<RecordingState>("RecordingState", json::required("projectId", &RecordingState::project_id),
                                      json::required("elapsedMs", &RecordingState::elapsed_ms),
                                      json::required("paused", &RecordingState::paused));
}

// The time since the start minus every pause (an inverted one counts 0), at `now`; never below 0.
RecordingState recording_state_at(const RecordingSession& session, MonotonicClock::time_point now);

// The running recording's state; none when idle or when the recorder cannot be locked.
std::optional<RecordingState> recording_state(common::Guarded<Recorder>& recorder);

// Whether a recording runs; a recorder that cannot be locked counts as busy.
bool is_recording(common::Guarded<Recorder>& recorder);

}  // namespace vantorix::recording
