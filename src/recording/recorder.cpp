/*
 * Tells whether a recording runs and how long it has lasted without its pauses. The two queries on
 * the guarded recorder take its lock themselves, and the arithmetic works on a time passed in, so
 * it gives the same answer for the same session and time.
 */
#include "recording/recorder.h"

namespace vantorix::recording {

namespace {

MonotonicClock::duration positive(MonotonicClock::duration d) { return d.count() < 0 ? MonotonicClock::duration{} : d; }

}  // namespace

RecordingState recording_state_at(const RecordingSession& session, MonotonicClock::time_point now) {
  MonotonicClock::duration elapsed = now - session.started_at;
  // Started at 0 s, paused from 2 s to 5 s and again since 8 s, a session shows 10 - 3 - 2 = 5 s
  // at 10 s.
  for (const auto& [start, end] : session.completed_pauses) elapsed -= positive(end - start);
  if (session.open_pause) elapsed -= now - *session.open_pause;
  return {.project_id = session.project_id, .elapsed_ms = whole_ms(elapsed), .paused = session.open_pause.has_value()};
}

std::optional<RecordingState> recording_state(common::Guarded<Recorder>& recorder) {
  auto state = recorder.lock();
  if (state.is_poisoned() || !state->session) return std::nullopt;
  return recording_state_at(*state->session, MonotonicClock::now());
}

bool is_recording(common::Guarded<Recorder>& recorder) {
  auto state = recorder.lock();
  return state.is_poisoned() || state->session.has_value();
}

}  // namespace vantorix::recording
