#pragma once

#include "common/json/json.h"
#include "common/result.h"
#include "platform/pointer.h"
#include "platform/screen_capture.h"
#include "recording/capture_services.h"
#include "recording/cursor_log.h"
#include "recording/key_log.h"
#include "recording/start_options.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The recording engine under the recorder: a stream writing `screen.mp4` into the project folder,
// with the cursor log beside it on one time base.
namespace vantorix::recording {

inline constexpr std::string_view kScreenFileName = "screen.mp4";
inline constexpr std::string_view kLibraryPathNotUsable = "The library folder path is not usable";
inline constexpr std::string_view kRecordingFileEmpty = "The recording file is empty";
// Begin the notice of a recording that went on without its microphone or the system sound; the
// reason follows.
inline constexpr std::string_view kRecordingWithoutMicrophone = "Recording without the microphone. ";
inline constexpr std::string_view kRecordingWithoutSystemSound = "Recording without the system sound. ";
// Sent to every window when a recording started without a source it was asked for.
inline constexpr std::string_view kRecordingSourceNoticeEvent = "recording-source-notice";

// The payload of "recording-source-notice".
struct SourceNotice {
  std::string message;
};

constexpr auto json_record(common::json::Tag<SourceNotice>) {
  namespace json = common::json;
  return json::record<SourceNotice>("SourceNotice", json::required("message", &SourceNotice::message));
}
// How long a stop waits for the recording output to report that its file is finished.
inline constexpr std::chrono::seconds kFinishTimeout{15};

using Pause = std::pair<MonotonicClock::time_point, MonotonicClock::time_point>;

// A running recording. Destroying it without a stop releases the stream (which stops what still
// runs) and ends the cursor log without writing it.
// Thread rule: one caller at a time; the recorder serialises access through its lock.
struct RecordingSession {
  // Declared before the cursor log, so it outlives the log's thread, which reads it.
  std::shared_ptr<platform::Pointer> pointer;
  std::unique_ptr<platform::CaptureStream> stream;
  std::string project_id;
  std::vector<Pause> completed_pauses;
  // Time zero of the logs: taken after the recording output was attached, before the capture.
  MonotonicClock::time_point started_at;
  std::optional<MonotonicClock::time_point> open_pause;
  CursorLogHandle cursor_log;
  std::optional<KeyLogHandle> key_log;  // none: keys are not logged
  platform::ContentFilter recording_filter;  // put back when a pause ends
  platform::DisplayInfo display;             // the pause filter shows it without any application
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // The sentence for a source that failed at the start and is left out; none: all is recorded.
  std::optional<std::string> source_notice{};
};

// What a stop hands back to finish the project.
struct StoppedRecording {
  // Milliseconds on the file's timeline, one pair per pause, in order; empty pauses left out.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> paused_ranges_ms;
  std::uint64_t duration_ms = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool keys_written = false;
};

// Starts recording `options` into `project_folder`, with a key log when `keys` asks for one and
// the keyboard can be heard. A microphone or system sound that fails is left out (the session's
// `source_notice` says why) rather than failing the recording. Errors are the user's sentences, from the source resolution or from
// setting up and starting the stream; everything acquired is released then.
// Blocks: call it on the blocking pool.
common::Result<RecordingSession> start_stream_recording(const CaptureServices& services, std::string project_id,
                                                        const std::filesystem::path& project_folder,
                                                        const StartOptions& options,
                                                        const std::optional<settings::KeystrokeSettings>& keys = {});

// Stops the session and writes `cursor.json` (and `keys.json` when keys were logged; its failure
// only leaves `keys_written` false). Every error means the recording failed: the
// cursor log's write error, "The recording could not be saved: {}", "Stopping capture failed: {}"
// or "The recording file is empty". The session is consumed whatever happens.
// Blocks: call it on the blocking pool.
common::Result<StoppedRecording> stop_stream_recording(const CaptureServices& services, RecordingSession session,
                                                       const std::filesystem::path& project_folder);

// The length of a media file in whole milliseconds (rounded); none when it cannot be read, is not
// a positive length, or the path is not valid UTF-8.
std::optional<std::uint64_t> media_duration_ms(platform::ScreenCapture& capture, const std::filesystem::path& file);

}  // namespace vantorix::recording
