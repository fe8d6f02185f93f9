#pragma once

#include "common/app_error.h"
#include "common/result.h"
#include "platform/geometry.h"
#include "platform/image.h"
#include "platform/screen_picture.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The screen-capture service: what can be captured, content filters, streams that record straight
// to an MP4 file, and one-shot stills. Positions and sizes are global screen points (y downwards);
// a content's pixel scale says how many pixels one point holds. Errors carry the service's own
// description of what went wrong; callers put it into their sentences.
namespace vantorix::platform {

// Instants of recordings: the monotonic clock that every log of a recording also reads.
using MonotonicClock = std::chrono::steady_clock;

struct DisplayInfo {
  std::uint32_t id = 0;  // stable while the display stays connected
  Rect bounds{};
  double pixel_scale = 1.0;
  bool is_builtin = false;

  friend bool operator==(const DisplayInfo&, const DisplayInfo&) = default;
};

// The displays the desktop has now. Known without the capture permission.
struct DisplayLayout {
  std::vector<DisplayInfo> displays{};  // in the desktop's order
  std::optional<std::uint32_t> main_display_id{};

  friend bool operator==(const DisplayLayout&, const DisplayLayout&) = default;
};

struct ApplicationInfo {
  std::int32_t process_id = 0;
  std::string name{};  // may be empty

  friend bool operator==(const ApplicationInfo&, const ApplicationInfo&) = default;
};

struct WindowInfo {
  std::uint32_t id = 0;
  std::optional<std::string> title{};
  Rect frame{};
  bool is_on_screen = false;
  std::int32_t layer = 0;  // 0 for ordinary application windows; panels, docks and menus sit above
  std::optional<ApplicationInfo> owner{};

  friend bool operator==(const WindowInfo&, const WindowInfo&) = default;
};

// What may be captured now, minimised and off-screen windows included.
struct ShareableContent {
  std::vector<DisplayInfo> displays{};
  std::vector<WindowInfo> windows{};  // front to back
  std::vector<ApplicationInfo> applications{};
  // Why no window is listed whatever is open: the desktop shows no application the windows of
  // others (a Wayland session). Empty where windows can be listed.
  std::string windows_refusal{};

  friend bool operator==(const ShareableContent&, const ShareableContent&) = default;
};

// A display without the windows of some processes, except a few windows of theirs.
struct DisplayContent {
  std::uint32_t display_id = 0;
  std::vector<std::int32_t> excluded_process_ids{};
  std::vector<std::uint32_t> excepted_window_ids{};
  // Every application left out, those the service cannot list too (a paused recording). Where
  // applications cannot be left out of the picture (Wayland), a stream of it holds the last
  // picture it showed before, so that nothing shown meanwhile is recorded.
  bool leaves_out_every_application = false;

  friend bool operator==(const DisplayContent&, const DisplayContent&) = default;
};

// The id of no real window: on a desktop that lists no windows (Wayland), the one window the
// person picks in the desktop's own window chooser when the capture starts.
inline constexpr std::uint32_t kWindowChosenAtStart = 0;

// One window alone, whatever covers it.
struct WindowContent {
  std::uint32_t window_id = 0;

  friend bool operator==(const WindowContent&, const WindowContent&) = default;
};

// What a stream or a still shows. Made by the service, which knows the content's pixel scale.
struct ContentFilter {
  using Content = std::variant<DisplayContent, WindowContent>;
  Content content{};
  double point_pixel_scale = 1.0;

  friend bool operator==(const ContentFilter&, const ContentFilter&) = default;
};

struct StreamSettings {
  std::uint32_t width = 0;  // of the output, in pixels
  std::uint32_t height = 0;
  std::uint32_t max_frames_per_second = 60;
  bool shows_cursor = true;
  std::optional<Rect> source_rect{};  // points from the display's top-left corner; none: all of it
  bool ignores_window_shadows = false;
  bool captures_system_audio = false;
  bool excludes_own_audio = true;
  std::optional<bool> shows_clicks{};  // none: the service's default (no click marks)
  bool captures_microphone = false;
  std::optional<std::string> microphone_device_id{};  // none: the default microphone

  friend bool operator==(const StreamSettings&, const StreamSettings&) = default;
};

struct StillSettings {
  std::uint32_t width = 0;  // pixels
  std::uint32_t height = 0;
  std::optional<Rect> source_rect{};  // as in StreamSettings
  bool shows_cursor = false;

  friend bool operator==(const StillSettings&, const StillSettings&) = default;
};

// Which step of setting up a recording stream failed. The caller owns the sentences.
enum class StreamFailure {
  ClickHighlights,           // click marks cannot be drawn
  Microphone,                // this machine offers no microphone capture
  MicrophoneDevice,          // the chosen microphone cannot be used
  SystemAudio,               // the system's sound cannot be heard (no sound server, no output monitor)
  Stream,                    // the stream cannot be created
  FileRecordingUnsupported,  // no encoder or container to record to a file
  RecordingOutput,           // the file writer cannot be created
  AttachOutput,              // the file writer cannot be attached to the stream
};

struct StreamError {
  StreamFailure failure = StreamFailure::Stream;
  std::string description{};

  friend bool operator==(const StreamError&, const StreamError&) = default;
};

// What the recording output reports while it writes its file.
struct RecordingStarted {
  MonotonicClock::time_point at;  // when the file's first frame was taken: time zero of the file

  friend bool operator==(const RecordingStarted&, const RecordingStarted&) = default;
};
struct RecordingFinished {
  friend bool operator==(const RecordingFinished&, const RecordingFinished&) = default;
};
struct RecordingFailed {
  std::string description{};

  friend bool operator==(const RecordingFailed&, const RecordingFailed&) = default;
};
using RecordingEvent = std::variant<RecordingStarted, RecordingFinished, RecordingFailed>;

// A running capture of one content filter, with at most one recording output writing H.264 video
// (and AAC audio when audio is captured) in an MP4 file. Capture and encoding run on the stream's
// own threads; every member blocks until the service has done what it asks.
// Thread rule: one caller at a time (the recorder serialises access); the events are queued
// without bound from the stream's threads.
// Destroying a stream stops what still runs and joins its threads; a file not yet finished is
// closed as far as it was written.
class CaptureStream {
 public:
  virtual ~CaptureStream() = default;

  // Writes the captured content to `mp4_path` from the start of the capture. Fails with
  // FileRecordingUnsupported, RecordingOutput or AttachOutput.
  virtual common::Result<void, StreamError> add_recording_output(const std::filesystem::path& mp4_path) = 0;
  // Detaches the recording output; its file is finished first when it was not yet.
  virtual common::Result<void> remove_recording_output() = 0;

  virtual common::Result<void> start_capture() = 0;
  // Stops taking frames. The recording output then finishes its file and reports it.
  virtual common::Result<void> stop_capture() = 0;
  virtual bool is_capturing() const = 0;
  // Shows another content from the next frame on; the output size stays. Blocks until that frame
  // was taken, at most until `deadline`, and returns the instant it was taken: where the file's
  // content changes. That frame is a key frame, so the file can be cut there without encoding it
  // again. Fails when the content cannot be shown or the deadline passes first; the stream then
  // goes on showing what it showed.
  virtual common::Result<MonotonicClock::time_point> update_filter(const ContentFilter& filter,
                                                                   MonotonicClock::time_point deadline) = 0;

  // The next event of the recording output; none when `deadline` passed first or no event can
  // come any more.
  virtual std::optional<RecordingEvent> next_recording_event(MonotonicClock::time_point deadline) = 0;
  // How much media the recording output has written; none before it wrote anything.
  virtual std::optional<std::chrono::duration<double>> recorded_duration() const = 0;
};

// Keeps the newest complete pictures of one display while it runs, taken at most a set number of
// times a second, and only where the screen changed: on a still screen the picture stays as it
// was, however old it gets. Pictures are shared, never copied for a reader.
// Thread-safe: latest() and latest_before() are asked from any thread while the stream's own
// thread takes pictures.
// Destroying the stream stops it and joins its thread.
class DisplayFrameStream {
 public:
  virtual ~DisplayFrameStream() = default;

  // None until the first picture arrived.
  virtual std::optional<DisplayFrameSample> latest() = 0;
  // The newest picture taken before `instant` (the steady clock): the screen as it was at an
  // input heard only later, whose program may have drawn its answer since. The oldest picture
  // kept when every kept one is later; none until the first picture arrived.
  virtual std::optional<DisplayFrameSample> latest_before(std::chrono::steady_clock::time_point instant) = 0;
  // Stops taking pictures; the newest stays readable. Fails when the stream could not be stopped
  // cleanly (it is stopped all the same).
  virtual common::Result<void> stop() = 0;
};

// Stills of one content at one size, taken again and again: the connection to the desktop and the
// memory the pictures arrive in are kept from the first still to the last, and let go when the
// source is destroyed.
// Thread rule: one thread at a time; each still blocks until it is taken.
class StillSource {
 public:
  virtual ~StillSource() = default;

  // RGBA with rows of width × 4 bytes, at the size the source was prepared for, whatever happened
  // to the content since. Fails with the service's reason (a window gone, the server gone); a
  // later still may succeed again.
  virtual common::Result<Image> capture_still() = 0;
};

// Thread-safe: calls are independent and may come from several threads; they block (run them on
// the blocking pool).
class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;

  // Never fails: a desktop that cannot be asked gives no displays.
  virtual DisplayLayout display_layout() = 0;
  // Fails when this process may not capture the screen or the service does not answer.
  virtual common::Result<ShareableContent> shareable_content() = 0;

  virtual common::Result<ContentFilter> display_filter(const DisplayContent& content) = 0;
  virtual common::Result<ContentFilter> window_filter(const WindowContent& content) = 0;

  // Fails with ClickHighlights, Microphone, MicrophoneDevice, SystemAudio or Stream.
  virtual common::Result<std::unique_ptr<CaptureStream>, StreamError> create_stream(const ContentFilter& filter,
                                                                                    const StreamSettings& settings) = 0;
  virtual common::Result<Image> capture_image(const ContentFilter& filter, const StillSettings& settings) = 0;
  // A source of stills of the content at the settings' size, for a capture that takes many. Fails
  // with the service's reason when the content cannot be captured or the size is empty.
  virtual common::Result<std::unique_ptr<StillSource>> prepare_still_source(const ContentFilter& filter,
                                                                            const StillSettings& settings) = 0;
  // A stream of one display's pictures without the cursor, for a display filter only. Fails with
  // the service's reason when the display cannot be captured; the stream has started when it is
  // returned.
  virtual common::Result<std::unique_ptr<DisplayFrameStream>> create_frame_stream(
      const ContentFilter& filter, std::uint32_t max_frames_per_second) = 0;

  // The length of a media file; none when it cannot be read. May be zero, negative or not finite
  // for damaged files: the caller judges.
  virtual std::optional<std::chrono::duration<double>> media_duration(const std::filesystem::path& file) = 0;

  // Whether capturing is allowed now, asked without prompting anyone.
  virtual bool has_capture_access() = 0;
  // Asks for the capture permission; the desktop may prompt the user.
  virtual bool request_capture_access() = 0;

  // The process whose windows the filters call "ours".
  virtual std::int32_t own_process_id() const = 0;
};

}  // namespace vantorix::platform
