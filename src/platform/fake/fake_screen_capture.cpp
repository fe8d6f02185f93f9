/*
 * Simulates a screen capture service from scripted state: layout, shareable content, failures,
 * stream behaviour, pictures and access answers. Filters made here carry a pixel scale looked up
 * in the content, and streams are then created from such filters. Each capture stream gets its own
 * copy of the script and a record shared with the fake, so its calls can be read after it is gone.
 * Frame streams instead share a slot per display that set_display_frame() fills. State is locked
 * per call and the scripted values are copied out.
 */
#include "platform/fake/fake_screen_capture.h"

#include <atomic>
#include <deque>
#include <fstream>
#include <functional>
#include <utility>

namespace vantorix::platform::fake {

namespace {

using common::AppError;
using common::Result;
using Record = common::Guarded<FakeStreamRecord>;

// Failures in these steps do not stop create_stream(); they are kept for the new stream's
// add_recording_output() to return.
constexpr bool is_output_step(StreamFailure failure) {
  return failure == StreamFailure::FileRecordingUnsupported || failure == StreamFailure::RecordingOutput ||
         failure == StreamFailure::AttachOutput;
}

// These failures apply only to streams whose settings capture the microphone.
constexpr bool is_microphone_step(StreamFailure failure) {
  return failure == StreamFailure::Microphone || failure == StreamFailure::MicrophoneDevice;
}

// The page when one is set, else the image the capture was prepared with, for every still.
class FakeStillSource final : public StillSource {
 public:
  FakeStillSource(std::shared_ptr<FakeScrolledPage> page, Result<Image> image)
      : page_(std::move(page)), image_(std::move(image)) {}

  // The page is asked afresh for each still, so its answer may change between calls, while the
  // image is the same each time.
  Result<Image> capture_still() override { return page_ ? page_->grab() : image_; }

 private:
  std::shared_ptr<FakeScrolledPage> page_;
  // May hold an error; each still then returns that error although preparing the source succeeded.
  Result<Image> image_;
};

// Acts out one stream's script and notes its calls in the shared record. Starting and stopping
// queue recording events, which next_recording_event() hands out in order. The record has its own
// lock, but the other members have none, so calls on one stream must not overlap.
class FakeCaptureStream final : public CaptureStream {
 public:
  FakeCaptureStream(std::shared_ptr<Record> record, FakeStreamScript script, std::optional<StreamError> output_failure)
      : record_(std::move(record)), script_(std::move(script)), output_failure_(std::move(output_failure)) {}

  ~FakeCaptureStream() override {
    // Leaves the last entry in the record, which lives on through the fake's own pointer, so a
    // test can tell that the stream was let go.
    auto record = record_->lock_ignoring_poison();
    record->calls.emplace_back("destroy");
    record->is_destroyed = true;
  }

  Result<void, StreamError> add_recording_output(const std::filesystem::path& mp4_path) override {
    note("add_recording_output");
    // On failure output_ stays empty, so a later start queues no event and a later stop writes no
    // file.
    if (output_failure_) return *output_failure_;
    output_ = mp4_path;
    record_->lock_ignoring_poison()->output = mp4_path;
    return {};
  }

  Result<void> remove_recording_output() override {
    note("remove_recording_output");
    // Clears the stream's own path alone; the record keeps the path that was attached.
    output_.reset();
    return {};
  }

  Result<void> start_capture() override {
    note("start_capture");
    if (script_.start_failure) return AppError::message(*script_.start_failure);
    is_capturing_ = true;
    // Without an attached output there is no recording whose start could be reported.
    if (output_ && script_.reports_start_after) {
      // Nothing waits for the delay: with 200 ms scripted, the event is queued at once and carries
      // a time 200 ms ahead.
      const auto at = MonotonicClock::now() + *script_.reports_start_after;
      record_->lock_ignoring_poison()->reported_start = at;
      events_.push_back(RecordingStarted{at});
    }
    return {};
  }

  Result<void> stop_capture() override {
    note("stop_capture");
    // Fails the first stop alone. The stream then still counts as capturing and no file or event
    // is produced; a second stop_capture() runs the full ending.
    if (script_.first_stop_failure && !did_fail_stop_) {
      did_fail_stop_ = true;
      return AppError::message(*script_.first_stop_failure);
    }
    is_capturing_ = false;
    if (!output_) return {};
    // The temporary stream closes the file at the end of this statement, so the bytes are in place
    // before the ending is queued. The file is written for each kind of ending, a failed one
    // included.
    if (script_.file_bytes) std::ofstream(*output_, std::ios::binary) << *script_.file_bytes;
    switch (script_.ending) {
      case FakeStreamScript::Ending::Finishes:
        events_.emplace_back(RecordingFinished{});
        break;
      case FakeStreamScript::Ending::Fails:
        events_.emplace_back(RecordingFailed{script_.failure_text});
        break;
      // Queues nothing, so a caller waiting for the end of the recording gets no event.
      case FakeStreamScript::Ending::Silent:
        break;
    }
    return {};
  }

  bool is_capturing() const override { return is_capturing_; }

  Result<MonotonicClock::time_point> update_filter(const ContentFilter& filter,
                                                   MonotonicClock::time_point deadline) override {
    note("update_filter");
    // Deadlines are logged for failed updates too, while filter_updates lists the successful ones.
    record_->lock_ignoring_poison()->filter_deadlines.push_back(deadline);
    if (script_.update_filter_failure) return AppError::message(*script_.update_filter_failure);
    record_->lock_ignoring_poison()->filter_updates.push_back(filter);
    return MonotonicClock::now();
  }

  // Never waits: a test that needs the deadline reads it from the record.
  std::optional<RecordingEvent> next_recording_event(MonotonicClock::time_point deadline) override {
    record_->lock_ignoring_poison()->event_deadlines.push_back(deadline);
    if (events_.empty()) return std::nullopt;
    RecordingEvent event = std::move(events_.front());
    events_.pop_front();
    return event;
  }

  std::optional<std::chrono::duration<double>> recorded_duration() const override { return script_.recorded_duration; }

 private:
  // Takes and releases the record's lock within the call, so a method can lock the record again
  // right after it.
  void note(const char* call) { record_->lock_ignoring_poison()->calls.emplace_back(call); }

  std::shared_ptr<Record> record_;  // shared with the fake service so tests see it after the stream is gone
  FakeStreamScript script_;
  std::optional<StreamError> output_failure_;
  std::optional<std::filesystem::path> output_;
  std::deque<RecordingEvent> events_;
  bool is_capturing_ = false;
  bool did_fail_stop_ = false;
};

}  // namespace

FakeScreenCapture::FakeScreenCapture() {
  // The default is one built-in display; 1512 by 982 at scale 2.0 makes 3024 by 1964 pixels. It
  // goes into both the layout and the content, which are set separately from then on.
  DisplayInfo main{.id = 1, .bounds = {0, 0, 1512, 982}, .pixel_scale = 2.0, .is_builtin = true};
  auto state = state_.lock_ignoring_poison();
  state->layout = {.displays = {main}, .main_display_id = main.id};
  state->content = ShareableContent{.displays = {main}, .windows = {}, .applications = {}};
}

void FakeScreenCapture::set_layout(DisplayLayout layout) { state_.lock_ignoring_poison()->layout = std::move(layout); }
void FakeScreenCapture::set_content(ShareableContent content) {
  state_.lock_ignoring_poison()->content = std::move(content);
}
void FakeScreenCapture::fail_content(std::string description) {
  // Replaces the content itself, so filters made afterwards find no displays and fall back to
  // scale 1.0. A later set_content() ends the failure.
  state_.lock_ignoring_poison()->content = AppError::message(std::move(description));
}
void FakeScreenCapture::fail_display_filter(std::string description) {
  state_.lock_ignoring_poison()->display_filter_failure = std::move(description);
}
void FakeScreenCapture::fail_window_filter(std::string description) {
  state_.lock_ignoring_poison()->window_filter_failure = std::move(description);
}
void FakeScreenCapture::fail_stream_step(StreamFailure failure, std::string description) {
  // One description per step: several steps can be set to fail together, and naming a step again
  // replaces its text.
  state_.lock_ignoring_poison()->stream_failures[failure] = std::move(description);
}
void FakeScreenCapture::set_stream_script(FakeStreamScript script) {
  // Streams copy the script when created, so a change reaches later streams and not existing ones.
  state_.lock_ignoring_poison()->stream_script = std::move(script);
}
void FakeScreenCapture::set_image(Result<Image> image) { state_.lock_ignoring_poison()->image = std::move(image); }

void FakeScreenCapture::set_still_page(std::shared_ptr<FakeScrolledPage> page) {
  // A null page brings back the image set with set_image() for sources prepared from then on.
  state_.lock_ignoring_poison()->still_page = std::move(page);
}

void FakeScreenCapture::fail_still_source(std::string description) {
  state_.lock_ignoring_poison()->still_source_failure = std::move(description);
}
void FakeScreenCapture::set_media_duration(std::optional<std::chrono::duration<double>> duration) {
  state_.lock_ignoring_poison()->media_duration = duration;
}
void FakeScreenCapture::set_capture_access(bool has_access) {
  state_.lock_ignoring_poison()->has_capture_access = has_access;
}
void FakeScreenCapture::set_request_answer(bool answer) { state_.lock_ignoring_poison()->request_answer = answer; }
void FakeScreenCapture::set_own_process_id(std::int32_t process_id) {
  state_.lock_ignoring_poison()->own_process_id = process_id;
}

std::vector<std::string> FakeScreenCapture::calls() const { return state_.lock_ignoring_poison()->calls; }
std::vector<DisplayContent> FakeScreenCapture::display_filters() const {
  return state_.lock_ignoring_poison()->display_filters;
}
std::vector<WindowContent> FakeScreenCapture::window_filters() const {
  return state_.lock_ignoring_poison()->window_filters;
}
std::vector<StillSettings> FakeScreenCapture::still_settings() const {
  return state_.lock_ignoring_poison()->still_settings;
}
std::vector<std::shared_ptr<Record>> FakeScreenCapture::streams() const {
  // The pointers lead to the live records, so a test holding one sees calls the stream makes
  // later.
  return state_.lock_ignoring_poison()->streams;
}

DisplayLayout FakeScreenCapture::display_layout() {
  auto state = state_.lock_ignoring_poison();
  state->calls.emplace_back("display_layout");
  return state->layout;
}

Result<ShareableContent> FakeScreenCapture::shareable_content() {
  auto state = state_.lock_ignoring_poison();
  state->calls.emplace_back("shareable_content");
  return state->content;
}

// Takes the state its caller has already locked, so it must not lock again. Unavailable content or
// an unknown display gives 1.0.
double FakeScreenCapture::scale_of_display(const State& state, std::uint32_t display_id) const {
  if (!state.content) return 1.0;
  for (const auto& display : state.content->displays) {
    if (display.id == display_id) return display.pixel_scale;
  }
  return 1.0;
}

Result<ContentFilter> FakeScreenCapture::display_filter(const DisplayContent& content) {
  auto state = state_.lock_ignoring_poison();
  state->calls.emplace_back("display_filter");
  // Logged before the failure check, so refused filters are listed too.
  state->display_filters.push_back(content);
  if (state->display_filter_failure) return AppError::message(*state->display_filter_failure);
  return ContentFilter{content, scale_of_display(*state, content.display_id)};
}

// A window takes the scale of the display its frame starts on.
Result<ContentFilter> FakeScreenCapture::window_filter(const WindowContent& content) {
  auto state = state_.lock_ignoring_poison();
  state->calls.emplace_back("window_filter");
  state->window_filters.push_back(content);
  if (state->window_filter_failure) return AppError::message(*state->window_filter_failure);
  // Kept when the window is unknown or its corner lies on no listed display.
  double scale = 1.0;
  if (state->content) {
    for (const auto& window : state->content->windows) {
      if (window.id != content.window_id) continue;
      for (const auto& display : state->content->displays) {
        // Only the frame's top left corner counts. With the default display, a window starting at
        // (1500, 100) takes 2.0 even if it reaches past the right edge at 1512; one starting at
        // (1600, 100) keeps 1.0.
        if (display.bounds.contains({window.frame.x, window.frame.y})) scale = display.pixel_scale;
      }
    }
  }
  return ContentFilter{content, scale};
}

Result<std::unique_ptr<CaptureStream>, StreamError> FakeScreenCapture::create_stream(const ContentFilter& filter,
                                                                                     const StreamSettings& settings) {
  auto state = state_.lock_ignoring_poison();
  state->calls.emplace_back("create_stream");
  // Holds an output failure while the loop goes on, since another step may still prevent the
  // stream from being created.
  std::optional<StreamError> output_failure;
  for (const auto& [failure, description] : state->stream_failures) {
    // A stream without the microphone or the system's sound never opens it, so it cannot fail there.
    if (is_microphone_step(failure) && !settings.captures_microphone) continue;
    if (failure == StreamFailure::SystemAudio && !settings.captures_system_audio) continue;
    // Any other applicable step fails the creation itself, and no record is added to streams().
    if (!is_output_step(failure)) return StreamError{failure, description};
    output_failure = StreamError{failure, description};
  }
  auto record = std::make_shared<Record>();
  {
    auto r = record->lock_ignoring_poison();
    // The record keeps its own copy of the filter and settings, written before the stream exists.
    r->created_with = filter;
    r->settings = settings;
  }
  state->streams.push_back(record);
  return std::unique_ptr<CaptureStream>(
      std::make_unique<FakeCaptureStream>(std::move(record), state->stream_script, std::move(output_failure)));
}

namespace {

// A frame stream that shows what the test put into its display's slot, the one picture it keeps.
class FakeDisplayFrames final : public DisplayFrameStream {
 public:
  FakeDisplayFrames(std::shared_ptr<common::Guarded<std::optional<DisplayFrameSample>>> slot,
                    std::function<void()> on_stop)
      : slot_(std::move(slot)), on_stop_(std::move(on_stop)) {}
  // Destroying the stream counts as stopping it, unless stop() was called before.
  ~FakeDisplayFrames() override { (void)stop(); }

  // Empty until a frame is set for this display. Reading does not use the picture up, so the same
  // one is returned until it is replaced.
  std::optional<DisplayFrameSample> latest() override { return *slot_->lock_ignoring_poison(); }
  // The time bound is ignored: the one picture kept is returned whatever its timestamp.
  std::optional<DisplayFrameSample> latest_before(std::chrono::steady_clock::time_point) override { return latest(); }
  Result<void> stop() override {
    // The exchange lets one caller through, so on_stop_ runs once even when stop() is followed by
    // the destructor or called from two threads.
    if (!is_stopped_.exchange(true)) on_stop_();
    return {};
  }

 private:
  std::shared_ptr<common::Guarded<std::optional<DisplayFrameSample>>> slot_;
  std::function<void()> on_stop_;
  std::atomic<bool> is_stopped_ = false;
};

}  // namespace

// Finds or creates a display's slot, so a frame can be set before or after its stream is created.
// Streams of the same display share one slot. The caller must hold the lock on the state it
// passes.
std::shared_ptr<common::Guarded<std::optional<DisplayFrameSample>>> FakeScreenCapture::frame_slot(
    State& state, std::uint32_t display_id) {
  auto& slot = state.frames[display_id];
  if (!slot) slot = std::make_shared<common::Guarded<std::optional<DisplayFrameSample>>>();
  return slot;
}

void FakeScreenCapture::set_display_frame(std::uint32_t display_id, ScreenPicture picture,
                                          std::optional<MonotonicClock::time_point> at) {
  // The state's lock ends with this statement; the picture is then stored under the slot's own
  // lock, the one that streams read with.
  auto slot = frame_slot(*state_.lock_ignoring_poison(), display_id);
  *slot->lock_ignoring_poison() =
      DisplayFrameSample{at.value_or(MonotonicClock::now()), std::make_shared<const ScreenPicture>(std::move(picture))};
}

void FakeScreenCapture::fail_frame_stream(std::uint32_t display_id, std::string description) {
  // Stays in force for each later frame stream of this display; it is not used up by the first.
  state_.lock_ignoring_poison()->frame_failures[display_id] = std::move(description);
}

Result<std::unique_ptr<DisplayFrameStream>> FakeScreenCapture::create_frame_stream(const ContentFilter& filter,
                                                                                   std::uint32_t) {
  // A filter for anything but a display is turned away before the call is logged, so calls() does
  // not show it.
  const auto* display = std::get_if<DisplayContent>(&filter.content);
  if (display == nullptr) return AppError::message("a frame stream shows a display");
  auto state = state_.lock_ignoring_poison();
  const std::string id = std::to_string(display->display_id);
  state->calls.push_back("create_frame_stream " + id);
  if (auto failure = state->frame_failures.find(display->display_id); failure != state->frame_failures.end()) {
    return AppError::message(failure->second);
  }
  // The stop callback keeps a plain pointer to this fake and locks its state, so the fake must
  // outlive the frame streams it hands out.
  return std::unique_ptr<DisplayFrameStream>(std::make_unique<FakeDisplayFrames>(
      frame_slot(*state, display->display_id),
      [this, id] { state_.lock_ignoring_poison()->calls.push_back("stop_frame_stream " + id); }));
}

Result<Image> FakeScreenCapture::capture_image(const ContentFilter&, const StillSettings& settings) {
  auto state = state_.lock_ignoring_poison();
  state->calls.emplace_back("capture_image");
  // Shared with prepare_still_source(), so still_settings() lists the settings of both in call
  // order.
  state->still_settings.push_back(settings);
  return state->image;
}

Result<std::unique_ptr<StillSource>> FakeScreenCapture::prepare_still_source(const ContentFilter&,
                                                                             const StillSettings& settings) {
  auto state = state_.lock_ignoring_poison();
  state->calls.emplace_back("prepare_still_source");
  state->still_settings.push_back(settings);
  // Not cleared here: each later preparation fails as well.
  if (state->still_source_failure) return AppError::message(*state->still_source_failure);
  // The image is copied now, so a later set_image() does not reach this source; the page is
  // shared, so changes to it do.
  return std::unique_ptr<StillSource>(std::make_unique<FakeStillSource>(state->still_page, state->image));
}

std::optional<std::chrono::duration<double>> FakeScreenCapture::media_duration(const std::filesystem::path&) {
  auto state = state_.lock_ignoring_poison();
  state->calls.emplace_back("media_duration");
  // The path is ignored and the scripted duration is given for any file.
  return state->media_duration;
}

bool FakeScreenCapture::has_capture_access() {
  auto state = state_.lock_ignoring_poison();
  state->calls.emplace_back("has_capture_access");
  return state->has_capture_access;
}

bool FakeScreenCapture::request_capture_access() {
  auto state = state_.lock_ignoring_poison();
  state->calls.emplace_back("request_capture_access");
  // The answer is scripted apart from has_capture_access(): a true answer here does not turn
  // access on.
  return state->request_answer;
}

// Not logged in calls(), unlike the other service queries.
std::int32_t FakeScreenCapture::own_process_id() const { return state_.lock_ignoring_poison()->own_process_id; }

}  // namespace vantorix::platform::fake
