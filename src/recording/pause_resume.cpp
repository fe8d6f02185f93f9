#include "recording/pause_resume.h"

#include "recording/display_list.h"

#include <string>
#include <vector>

namespace vantorix::recording {

namespace {

using common::AppError;

AppError with_reason(std::string_view sentence, const AppError& error) {
  return AppError::message(std::string(sentence) + error.display());
}

// The recorded display with every application left out: what a paused recording shows.
common::Result<platform::ContentFilter> paused_filter(const CaptureServices& services,
                                                      const platform::DisplayInfo& display) {
  auto content = get_shareable_content(*services.capture);
  if (!content) return content.error();
  platform::DisplayContent shown{.display_id = display.id,
                                 .excluded_process_ids = {},
                                 .excepted_window_ids = {},
                                 .leaves_out_every_application = true};
  for (const auto& application : content->applications) shown.excluded_process_ids.push_back(application.process_id);
  auto filter = services.capture->display_filter(shown);
  if (!filter) return with_reason("Could not pause: ", filter.error());
  return *filter;
}

}  // namespace

common::Result<RecordingState> pause_recording(common::Guarded<Recorder>& recorder, const CaptureServices& services) {
  auto state = recorder.lock();
  if (state.is_poisoned()) return AppError::message(std::string(kRecorderUnavailable));
  if (!state->session) return AppError::message(std::string(kNothingIsRecording));
  RecordingSession& session = *state->session;
  if (session.open_pause) return recording_state_at(session, MonotonicClock::now());
  const auto asked_at = MonotonicClock::now();  // keys typed from here on stay out of the log

  auto filter = paused_filter(services, session.display);
  if (!filter) return filter.error();
  auto shown_at = session.stream->update_filter(*filter, MonotonicClock::now() + kFilterChangeTimeout);
  if (!shown_at) return with_reason("Could not pause: ", shown_at.error());
  session.open_pause = *shown_at;
  if (session.key_log) set_key_log_paused(*session.key_log, KeyLogPause::Paused, asked_at);
  return recording_state_at(session, MonotonicClock::now());
}

common::Result<RecordingState> resume_recording(common::Guarded<Recorder>& recorder) {
  auto state = recorder.lock();
  if (state.is_poisoned()) return AppError::message(std::string(kRecorderUnavailable));
  if (!state->session) return AppError::message(std::string(kNothingIsRecording));
  RecordingSession& session = *state->session;
  if (!session.open_pause) return recording_state_at(session, MonotonicClock::now());

  auto shown_at =
      session.stream->update_filter(session.recording_filter, MonotonicClock::now() + kFilterChangeTimeout);
  if (!shown_at) return with_reason("Could not resume: ", shown_at.error());
  session.completed_pauses.emplace_back(*session.open_pause, *shown_at);
  session.open_pause.reset();
  if (session.key_log) set_key_log_paused(*session.key_log, KeyLogPause::Running, MonotonicClock::now());
  return recording_state_at(session, MonotonicClock::now());
}

}  // namespace vantorix::recording
