#pragma once

#include "common/guarded.h"
#include "platform/fake/fake_scrolled_page.h"
#include "platform/screen_capture.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::platform::fake {

// How the streams that the fake creates behave.
struct FakeStreamScript {
  std::optional<std::string> start_failure;
  // Only the first stop request fails; a retry succeeds.
  std::optional<std::string> first_stop_failure;
  std::optional<std::string> update_filter_failure;
  // The did-start report comes this long after the capture started; none: never.
  std::optional<std::chrono::milliseconds> reports_start_after = std::chrono::milliseconds(0);
  enum class Ending { Finishes, Fails, Silent };
  Ending ending = Ending::Finishes;
  std::string failure_text = "the disk is full";
  // Written to the output file when the capture stops; none leaves no file.
  std::optional<std::string> file_bytes = std::string("fake mp4 bytes");
  std::optional<std::chrono::duration<double>> recorded_duration = std::chrono::duration<double>(2.5);
};

// What one fake stream was asked, kept after the stream is gone.
struct FakeStreamRecord {
  std::vector<std::string> calls;
  ContentFilter created_with;
  StreamSettings settings;
  std::optional<std::filesystem::path> output;
  // The instant the did-start report carries, once the capture started.
  std::optional<MonotonicClock::time_point> reported_start;
  std::vector<ContentFilter> filter_updates;
  std::vector<MonotonicClock::time_point> filter_deadlines;
  std::vector<MonotonicClock::time_point> event_deadlines;
  bool is_destroyed = false;
};

// A screen-capture service that answers from a script and records every call: displays, windows,
// filters, streams, stills and durations as the test sets them, and one failure per step of
// setting up and running a recording on demand.
// Thread-safe: streams are driven from worker threads while the test reads the records.
class FakeScreenCapture final : public ScreenCapture {
 public:
  FakeScreenCapture();

  // Script.
  void set_layout(DisplayLayout layout);
  void set_content(ShareableContent content);
  void fail_content(std::string description);
  void fail_display_filter(std::string description);
  void fail_window_filter(std::string description);
  // From now on, creating a stream (or adding its recording output) fails at this step.
  void fail_stream_step(StreamFailure failure, std::string description);
  void set_stream_script(FakeStreamScript script);
  void set_image(common::Result<Image> image);
  // Still sources prepared from now on show this page; without one they show the image above.
  void set_still_page(std::shared_ptr<FakeScrolledPage> page);
  // From now on, preparing a still source fails with the description.
  void fail_still_source(std::string description);
  // The display's newest picture for its frame streams, arriving now (or at `at`).
  void set_display_frame(std::uint32_t display_id, ScreenPicture picture,
                         std::optional<MonotonicClock::time_point> at = std::nullopt);
  // From now on, frame streams of this display fail to start with the description.
  void fail_frame_stream(std::uint32_t display_id, std::string description);
  void set_media_duration(std::optional<std::chrono::duration<double>> duration);
  void set_capture_access(bool has_access);
  void set_request_answer(bool answer);
  void set_own_process_id(std::int32_t process_id);

  // Observation.
  std::vector<std::string> calls() const;
  std::vector<DisplayContent> display_filters() const;
  std::vector<WindowContent> window_filters() const;
  std::vector<StillSettings> still_settings() const;
  // Records of the streams created so far, oldest first.
  std::vector<std::shared_ptr<common::Guarded<FakeStreamRecord>>> streams() const;

  DisplayLayout display_layout() override;
  common::Result<ShareableContent> shareable_content() override;
  common::Result<ContentFilter> display_filter(const DisplayContent& content) override;
  common::Result<ContentFilter> window_filter(const WindowContent& content) override;
  common::Result<std::unique_ptr<CaptureStream>, StreamError> create_stream(const ContentFilter& filter,
                                                                            const StreamSettings& settings) override;
  common::Result<Image> capture_image(const ContentFilter& filter, const StillSettings& settings) override;
  // Records "prepare_still_source" and the settings; its stills record nothing.
  common::Result<std::unique_ptr<StillSource>> prepare_still_source(const ContentFilter& filter,
                                                                    const StillSettings& settings) override;
  common::Result<std::unique_ptr<DisplayFrameStream>> create_frame_stream(const ContentFilter& filter,
                                                                          std::uint32_t max_frames_per_second) override;
  std::optional<std::chrono::duration<double>> media_duration(const std::filesystem::path& file) override;
  bool has_capture_access() override;
  bool request_capture_access() override;
  std::int32_t own_process_id() const override;

 private:
  struct State {
    DisplayLayout layout;
    common::Result<ShareableContent> content = ShareableContent{};
    std::optional<std::string> display_filter_failure;
    std::optional<std::string> window_filter_failure;
    std::map<StreamFailure, std::string> stream_failures;
    FakeStreamScript stream_script;
    common::Result<Image> image = Image{};
    std::shared_ptr<FakeScrolledPage> still_page;
    std::optional<std::string> still_source_failure;
    std::optional<std::chrono::duration<double>> media_duration;
    bool has_capture_access = true;
    bool request_answer = true;
    std::int32_t own_process_id = 4242;
    std::vector<std::string> calls;
    std::vector<DisplayContent> display_filters;
    std::vector<WindowContent> window_filters;
    std::vector<StillSettings> still_settings;
    std::vector<std::shared_ptr<common::Guarded<FakeStreamRecord>>> streams;
    std::map<std::uint32_t, std::shared_ptr<common::Guarded<std::optional<DisplayFrameSample>>>> frames;
    std::map<std::uint32_t, std::string> frame_failures;
  };

  std::shared_ptr<common::Guarded<std::optional<DisplayFrameSample>>> frame_slot(State& state,
                                                                                 std::uint32_t display_id);

  double scale_of_display(const State& state, std::uint32_t display_id) const;

  mutable common::Guarded<State> state_;
};

}  // namespace vantorix::platform::fake
