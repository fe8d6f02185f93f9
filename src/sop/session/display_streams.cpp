#include "sop/session/display_streams.h"

#include <algorithm>
#include <thread>

namespace vantorix::sop {

namespace {

constexpr std::chrono::milliseconds kFirstFramePoll{15};

common::AppError stream_error(std::string_view prefix, const common::AppError& error) {
  return common::AppError::message(std::string(prefix) + error.display());
}

}  // namespace

common::Result<std::vector<DisplayStream>> start_sop_display_streams(const SopServices& services) {
  platform::ScreenCapture& capture = *services.capture;
  auto content = capture.shareable_content();
  if (!content) {
    return common::AppError::message("The screen could not be captured (" + content.error().display() + ")");
  }
  std::vector<DisplayStream> streams;
  const std::int32_t own = capture.own_process_id();
  for (const platform::DisplayInfo& display : content->displays) {
    auto filter = capture.display_filter(platform::DisplayContent{display.id, {own}, {}});
    if (!filter) {
      stop_display_streams(streams);
      return stream_error("Could not set up capture: ", filter.error());
    }
    auto stream = capture.create_frame_stream(*filter, kStreamFramesPerSecond);
    if (!stream) {
      stop_display_streams(streams);
      return stream_error("Could not start capture: ", stream.error());
    }
    streams.push_back(
        DisplayStream{std::move(*stream), display.bounds, std::max(1.0, filter->point_pixel_scale), display.id});
  }
  if (streams.empty()) return common::AppError::message(std::string(kNoDisplayToCapture));
  return streams;
}

bool wait_for_first_frames(const std::vector<DisplayStream>& streams) {
  // The real clock: this waits for pictures, whatever clock the capture times steps with.
  const auto deadline = std::chrono::steady_clock::now() + kFirstFrameWait;
  while (true) {
    const bool all = std::all_of(streams.begin(), streams.end(),
                                 [](const DisplayStream& s) { return s.stream->latest().has_value(); });
    if (all) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kFirstFramePoll);
  }
}

std::optional<DisplayFrame> latest_display_frame(const DisplayStream& stream,
                                                 std::optional<std::chrono::steady_clock::time_point> input_at) {
  auto sample = input_at ? stream.stream->latest_before(*input_at) : stream.stream->latest();
  if (!sample) return std::nullopt;
  return DisplayFrame{sample->at, stream.display_id, stream.bounds, stream.scale, std::move(sample->picture)};
}

std::vector<CaptureDisplay> capture_displays_from_list(const std::vector<DisplayStream>& streams) {
  std::vector<CaptureDisplay> displays;
  for (const DisplayStream& s : streams) {
    displays.push_back(CaptureDisplay{s.display_id, s.bounds.x, s.bounds.y, s.bounds.width, s.bounds.height, s.scale});
  }
  return displays;
}

void stop_display_streams(std::vector<DisplayStream>& streams) {
  for (DisplayStream& s : streams) {
    if (s.stream) (void)s.stream->stop();  // a stream that fails to stop is released all the same
  }
  streams.clear();
}

}  // namespace vantorix::sop
