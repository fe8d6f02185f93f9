/*
 * Starts a capture stream that writes the screen file, and later stops it and gathers what the
 * project needs to know. Starting resolves the source, creates the stream, attaches the output
 * file, begins the logs and only then starts the capture. Stopping ends the capture, waits for the
 * output's report, detaches the output, writes the logs and then checks the file. The two halves
 * share the session, whose `started_at` is the time zero that the output's own start report is
 * compared with.
 */
#include "recording/stream_recording.h"

#include "common/json/utf8.h"
#include "platform/media_files.h"
#include "recording/source_resolution.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <variant>

namespace vantorix::recording {

namespace {

using common::AppError;
using platform::RecordingEvent;
using platform::StreamFailure;

constexpr std::uint32_t kFramesPerSecond = 60;

std::string with_detail(std::string_view before, std::string_view detail, std::string_view after = {}) {
  return std::string(before) + std::string(detail) + std::string(after);
}

// The user's sentence for a step of the stream set-up that failed.
AppError stream_setup_failed(const platform::StreamError& error) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point out a
  // new failure kind. A value outside the list falls through to its bare description.
  switch (error.failure) {
    case StreamFailure::ClickHighlights:
      return AppError::message(with_detail("Click highlights are unavailable: ", error.description));
    case StreamFailure::Microphone:
      return AppError::message(with_detail("Microphone capture is unavailable: ", error.description));
    case StreamFailure::MicrophoneDevice:
      return AppError::message(with_detail("That microphone is unavailable: ", error.description));
    case StreamFailure::SystemAudio:
      return AppError::message(with_detail("The system sound is unavailable: ", error.description));
    case StreamFailure::Stream:
      return AppError::message(with_detail("Could not create the capture stream: ", error.description));
    case StreamFailure::FileRecordingUnsupported:
      return AppError::message(
          with_detail("Recording to a file needs FFmpeg with libx264, AAC and MP4 (", error.description, ")"));
    case StreamFailure::RecordingOutput:
      return AppError::message(with_detail("Could not create the recording file: ", error.description));
    case StreamFailure::AttachOutput:
      return AppError::message(with_detail("Could not attach the recording file: ", error.description));
  }
  return AppError::message(error.description);
}

bool is_microphone_failure(StreamFailure failure) {
  return failure == StreamFailure::Microphone || failure == StreamFailure::MicrophoneDevice;
}

// Takes the failed sound source out of `settings`; false when the failure is not a sound source's
// that these settings asked for, and so ends the recording.
bool leave_out_failed_source(StreamFailure failure, platform::StreamSettings& settings) {
  // The setting is checked together with the failure, so a source already switched off cannot be
  // left out twice. That is what lets the retry loop end.
  if (is_microphone_failure(failure) && settings.captures_microphone) {
    settings.captures_microphone = false;
    // The device id goes with the flag, so the next attempt names no microphone at all.
    settings.microphone_device_id.reset();
    return true;
  }
  if (failure == StreamFailure::SystemAudio && settings.captures_system_audio) {
    settings.captures_system_audio = false;
    return true;
  }
  return false;
}

// A screen recording is worth more than its sound: when a sound source fails, the stream is made
// again without it and the user reads why the recording lacks it.
common::Result<std::unique_ptr<platform::CaptureStream>, platform::StreamError> create_stream_without_failed_sound(
    platform::ScreenCapture& capture, const platform::ContentFilter& filter, platform::StreamSettings settings,
    std::optional<std::string>& source_notice) {
  std::string notice;
  auto stream = capture.create_stream(filter, settings);
  // Each pass leaves one source out, so there are at most as many passes as sound sources.
  while (!stream && leave_out_failed_source(stream.error().failure, settings)) {
    // Read before the next attempt replaces `stream` and the error in it.
    const bool is_microphone = is_microphone_failure(stream.error().failure);
    // When both sources fail, the second notice follows the first after a full stop: the
    // microphone's sentence and reason, ". ", then the system sound's.
    if (!notice.empty()) notice += ". ";
    notice += is_microphone ? kRecordingWithoutMicrophone : kRecordingWithoutSystemSound;
    notice += stream_setup_failed(stream.error()).display();
    stream = capture.create_stream(filter, settings);
  }
  // When even the last attempt fails no notice is set, and the caller reports that attempt's error
  // instead.
  if (stream && !notice.empty()) source_notice = std::move(notice);
  return stream;
}

AppError capture_did_not_start(const AppError& error) {
  return AppError::message(with_detail("Recording could not start (", error.display(),
                                       "). Check that the screen can be captured (on Wayland: that screen sharing was "
                                       "allowed in the desktop's dialog) and that a PulseAudio "
                                       "server answers for the microphone."));
}

// The file's path as the capture service gets it: text without NUL characters.
bool is_usable_path(const std::filesystem::path& path) {
  // `native()` is a narrow string on POSIX systems, where a file name may hold bytes that are not
  // UTF-8.
  const std::string& text = path.native();
  return text.find('\0') == std::string::npos && common::json::is_valid_utf8(text);
}

platform::StreamSettings stream_settings(const ResolvedSource& resolved, const StartOptions& options) {
  platform::StreamSettings settings{.width = resolved.pixel_width,
                                    .height = resolved.pixel_height,
                                    .max_frames_per_second = kFramesPerSecond,
                                    .shows_cursor = true,
                                    .source_rect = resolved.source_rect,
                                    .ignores_window_shadows = resolved.is_single_window,
                                    .captures_system_audio = options.system_audio,
                                    .excludes_own_audio = true,
                                    .shows_clicks = std::nullopt,
                                    .captures_microphone = options.microphone,
                                    .microphone_device_id = std::nullopt};
  // Other recordings draw their click highlights later, from the clicks of the cursor log.
  if (options.quick) settings.shows_clicks = options.click_highlights.value_or(true);
  // An empty id counts as no choice, and an id given without the microphone switched on is
  // dropped.
  if (options.microphone && options.microphone_device_id && !options.microphone_device_id->empty()) {
    settings.microphone_device_id = options.microphone_device_id;
  }
  return settings;
}

// How the wait for the recording output's end came out.
struct Ending {
  bool is_finished = false;
  // Stays empty, with `is_finished` false, when the deadline passes without a report.
  std::optional<std::string> failure;
  std::optional<MonotonicClock::time_point> did_start;
};

void note_start(Ending& ending, const platform::RecordingStarted& started) {
  // Only the first report counts; a later one would shift the time base under the pauses and logs.
  if (!ending.did_start) ending.did_start = started.at;
}

// Takes events until the output finished or failed, or until the deadline.
void wait_for_ending(platform::CaptureStream& stream, MonotonicClock::time_point deadline, Ending& ending) {
  // An empty event ends the loop and leaves `ending` without a result. A start report does not end
  // the wait, since the report of the end is still to come.
  while (auto event = stream.next_recording_event(deadline)) {
    if (const auto* started = std::get_if<platform::RecordingStarted>(&*event)) {
      note_start(ending, *started);
    } else if (std::holds_alternative<platform::RecordingFinished>(*event)) {
      ending.is_finished = true;
      return;
    } else {
      ending.failure = std::get<platform::RecordingFailed>(*event).description;
      return;
    }
  }
}

std::uint64_t ms_after(MonotonicClock::time_point base, MonotonicClock::time_point instant) {
  return whole_ms(instant - base);
}

bool is_empty_file(const std::filesystem::path& file) {
  // With an error code the size query does not throw; a missing or unreadable file counts as
  // empty.
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  return error || size == 0;
}

}  // namespace

common::Result<RecordingSession> start_stream_recording(const CaptureServices& services, std::string project_id,
                                                        const std::filesystem::path& project_folder,
                                                        const StartOptions& options,
                                                        const std::optional<settings::KeystrokeSettings>& keys) {
  auto resolved =
      resolve_capture_source(*services.capture, *services.pointer, options.source, options.display_id, options.quick);
  if (!resolved) return resolved.error();
  const platform::StreamSettings settings = stream_settings(*resolved, options);
  // An id with a NUL character ends the start here, before any stream is made from these settings.
  if (settings.microphone_device_id && settings.microphone_device_id->find('\0') != std::string::npos) {
    return AppError::message("That microphone is unavailable: the device id contains a NUL character");
  }
  std::optional<std::string> source_notice;
  auto stream = create_stream_without_failed_sound(*services.capture, resolved->filter, settings, source_notice);
  if (!stream) return stream_setup_failed(stream.error());

  const auto file = project_folder / kScreenFileName;
  // Checked before the path is handed to the stream; returning here also releases the stream just
  // created.
  if (!is_usable_path(file)) return AppError::message(std::string(kLibraryPathNotUsable));
  // The output is attached before the capture starts, so that the first frames already have a file
  // to go to.
  auto attached = (*stream)->add_recording_output(file);
  if (!attached) return stream_setup_failed(attached.error());

  // The stream changes owner here, so a return from this point on releases it through the session
  // unless the session itself is returned.
  RecordingSession session{.pointer = services.pointer,
                           .stream = std::move(*stream),
                           .project_id = std::move(project_id),
                           .completed_pauses = {},
                           .started_at = MonotonicClock::now(),
                           .open_pause = std::nullopt,
                           .cursor_log = {},
                           .key_log = std::nullopt,
                           .recording_filter = resolved->filter,
                           .display = resolved->display,
                           .width = resolved->pixel_width,
                           .height = resolved->pixel_height,
                           .source_notice = std::move(source_notice)};
  // Started once the session exists, because the log reads the session's pointer. The shared
  // pointer keeps that object in place when the session is moved to the caller.
  session.cursor_log = start_cursor_log(*session.pointer, resolved->region, session.started_at);
  if (services.keys) session.key_log = start_key_log(services.keys, keys, session.started_at);

  auto started = session.stream->start_capture();
  if (!started) {
    // The log is ended as at a stop; the folder it lands in is the caller's to keep or remove.
    (void)write_cursor_json(std::move(session.cursor_log), project_folder / kCursorFileName, 0);
    return capture_did_not_start(started.error());
  }
  return session;
}

common::Result<StoppedRecording> stop_stream_recording(const CaptureServices& services, RecordingSession session,
                                                       const std::filesystem::path& project_folder) {
  platform::CaptureStream& stream = *session.stream;
  // A stop during a pause closes that pause now, before the capture ends, so it is counted like
  // the completed ones.
  if (session.open_pause) session.completed_pauses.emplace_back(*session.open_pause, MonotonicClock::now());
  // The result is kept rather than returned at once: the events still have to be taken, the output
  // detached and the logs written before a failure is reported.
  auto first_stop = stream.stop_capture();

  Ending ending;
  // If the 15 seconds pass without a report, the stop carries on, and the later checks decide
  // whether the recording failed.
  wait_for_ending(stream, MonotonicClock::now() + kFinishTimeout, ending);
  // Whatever is still queued is taken without waiting; only a start report matters now.
  while (auto event = stream.next_recording_event(MonotonicClock::now())) {
    if (const auto* started = std::get_if<platform::RecordingStarted>(&*event)) note_start(ending, *started);
  }
  // Read before the output is detached, as the fallback for a file whose length cannot be
  // measured.
  const auto recorded = stream.recorded_duration();

  bool may_detach = true;
  // Only a failed stop with the capture still running is tried again. A failed stop after which
  // nothing is capturing goes straight to detaching.
  if (!first_stop && stream.is_capturing()) {
    // The output only finishes once the capture really stopped; errors of this retry are not the
    // recording's, but the output must not be detached while it may still be writing.
    Ending retry;
    may_detach = stream.stop_capture().has_value();
    if (may_detach) {
      wait_for_ending(stream, MonotonicClock::now() + kFinishTimeout, retry);
      // A failure report ends the output just as a finish does, so either allows the detach; a
      // timeout does not.
      may_detach = retry.is_finished || retry.failure.has_value();
    }
  }
  // Its errors change nothing: the file is as finished as it will be.
  if (may_detach) (void)stream.remove_recording_output();

  // Pauses are measured from the first start report, and the logs are given the gap between the
  // two origins. With `started_at` at 0 ms, a start report at 200 ms and a pause from 5200 to 8200
  // ms, the range is 5000 to 8000 and `offset_ms` is 200. Without a report, pauses count from
  // `started_at` and the offset is 0.
  const MonotonicClock::time_point base = ending.did_start.value_or(session.started_at);
  const std::uint64_t offset_ms = ending.did_start ? ms_after(session.started_at, *ending.did_start) : 0;
  StoppedRecording stopped{.paused_ranges_ms = {},
                           .duration_ms = 0,
                           .width = session.width,
                           .height = session.height,
                           .keys_written = false};
  for (const auto& [start, end] : session.completed_pauses) {
    const std::uint64_t from = ms_after(base, start);
    const std::uint64_t to = ms_after(base, end);
    // A pause whose ends land on the same millisecond would be an empty range, so it is dropped.
    if (to > from) stopped.paused_ranges_ms.emplace_back(from, to);
  }

  // The logs are written before the recording's own errors are looked at, so a failed recording
  // gets them too. A cursor log error returns first, ahead of any capture failure.
  auto cursor = write_cursor_json(std::move(session.cursor_log), project_folder / kCursorFileName, offset_ms);
  if (!cursor) return cursor.error();
  if (session.key_log) {
    stopped.keys_written = write_keys_json(*std::move(session.key_log), project_folder / kKeysFileName, offset_ms);
  }

  const auto file = project_folder / kScreenFileName;
  // When both the output and the stop failed, the output's reason is the one reported.
  if (ending.failure) return AppError::message("The recording could not be saved: " + *ending.failure);
  if (!first_stop) return AppError::message("Stopping capture failed: " + first_stop.error().display());
  if (is_empty_file(file)) return AppError::message(std::string(kRecordingFileEmpty));

  // The length measured from the file comes first and the stream's own count second. With neither,
  // `duration_ms` stays 0 and the stop still succeeds.
  if (auto measured = media_duration_ms(*services.capture, file)) {
    stopped.duration_ms = *measured;
  } else if (recorded) {
    // A count of 12.3456 becomes 12345.6 and is rounded to 12346. The lower bound matters because
    // casting a negative double to an unsigned integer is undefined.
    stopped.duration_ms = static_cast<std::uint64_t>(std::clamp(std::round(recorded->count() * 1000), 0.0, 1e15));
  }
  return stopped;
}

std::optional<std::uint64_t> media_duration_ms(platform::ScreenCapture& capture, const std::filesystem::path& file) {
  // Checked here as well, because this function is public and its path need not have passed
  // `is_usable_path`.
  if (!common::json::is_valid_utf8(file.native())) return std::nullopt;
  const auto duration = capture.media_duration(file);
  if (!duration) return std::nullopt;
  return platform::whole_milliseconds(*duration);
}

}  // namespace vantorix::recording
