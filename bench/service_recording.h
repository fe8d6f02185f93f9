#pragma once

#include "platform/screen_capture.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <variant>

// A recording through the screen-capture service as the application makes one, for the
// benchmarks that measure it against a peer.
namespace vantorix::bench {

// Records `filter` into `file` for `length` from the file's first frame: a stream with
// `settings`, its recording output, stopped half a frame before the end (so that the file holds
// exactly the frames of the length) and waited for until the file is finished. `before_stop`
// runs just before the stop, for figures of threads the stop ends. An error text, or the empty
// string.
inline std::string record_through_service(platform::ScreenCapture& capture, const platform::ContentFilter& filter,
                                          const platform::StreamSettings& settings, const std::filesystem::path& file,
                                          std::chrono::milliseconds length,
                                          const std::function<void()>& before_stop = {}) {
  using namespace std::chrono_literals;
  auto stream = capture.create_stream(filter, settings);
  if (!stream) return stream.error().description;
  if (auto added = (*stream)->add_recording_output(file); !added) return added.error().description;
  if (auto started = (*stream)->start_capture(); !started) return started.error().display();
  auto event = (*stream)->next_recording_event(platform::MonotonicClock::now() + 5s);
  if (!event || !std::holds_alternative<platform::RecordingStarted>(*event)) return "the recording did not start";
  const auto first_frame_at = std::get<platform::RecordingStarted>(*event).at;
  std::this_thread::sleep_until(first_frame_at + length -
                                std::chrono::milliseconds(1000) / (2 * settings.max_frames_per_second));
  if (before_stop) before_stop();
  (void)(*stream)->stop_capture();
  event = (*stream)->next_recording_event(platform::MonotonicClock::now() + 30s);
  if (!event || !std::holds_alternative<platform::RecordingFinished>(*event)) return "the recording did not finish";
  (void)(*stream)->remove_recording_output();
  return {};
}

}  // namespace vantorix::bench
