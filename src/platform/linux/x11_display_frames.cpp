#include "platform/linux/x11_display_frames.h"

#include "common/stoppable_wait.h"
#include "platform/linux/x11_frame_source.h"
#include "platform/thread_name.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <future>
#include <variant>

namespace vantorix::platform::linux {

using common::Result;

namespace {

constexpr std::uint64_t kOne = 1;
// Pictures kept for latest_before(): at the stream's 30 a second, a fifth of a second of a screen
// that changes all the time, and longer for the few drawings a click answers with.
constexpr std::size_t kKeptPictures = 6;

// An eventfd, closed when it goes (after whatever was made to write to it).
struct EventDescriptor {
  int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  EventDescriptor() = default;
  EventDescriptor(const EventDescriptor&) = delete;
  EventDescriptor& operator=(const EventDescriptor&) = delete;
  ~EventDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Copies a grabbed part (rows `stride` bytes apart) into the picture at (x, y).
void paste(ScreenPicture& picture, const BgraFrame& part, std::uint32_t x, std::uint32_t y) {
  if (x >= picture.width || y >= picture.height) return;
  const std::uint32_t width = std::min(part.width, picture.width - x);
  const std::uint32_t height = std::min(part.height, picture.height - y);
  const std::size_t stride = std::size_t{picture.width} * 4;
  for (std::uint32_t row = 0; row < height; ++row) {
    std::memcpy(picture.bgrx.data() + (std::size_t{y} + row) * stride + std::size_t{x} * 4,
                part.pixels + std::size_t{row} * part.stride, std::size_t{width} * 4);
  }
}

// Row by row into memory that is written once, not cleared first.
ScreenPicture copied_picture(const BgraFrame& frame) {
  const std::size_t row_bytes = std::size_t{frame.width} * 4;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(row_bytes * frame.height);
  for (std::uint32_t row = 0; row < frame.height; ++row) {
    const std::uint8_t* from = frame.pixels + std::size_t{row} * frame.stride;
    bytes.insert(bytes.end(), from, from + row_bytes);
  }
  return ScreenPicture{frame.width, frame.height, std::move(bytes)};
}

// A whole frame as a picture: its own memory when the source grabbed it into memory to keep, else
// a copy.
ScreenPicture picture_of(const BgraFrame& frame, X11FrameSource& source) {
  auto kept = source.take_kept_memory();
  if (!kept || frame.stride != std::size_t{frame.width} * 4) return copied_picture(frame);
  return ScreenPicture{frame.width, frame.height, PictureBytes(std::move(kept), frame.stride * frame.height)};
}

}  // namespace

Result<std::unique_ptr<X11DisplayFrames>> X11DisplayFrames::start(const std::string& display_name,
                                                                  const ContentFilter& filter,
                                                                  std::uint32_t max_frames_per_second) {
  if (!std::holds_alternative<DisplayContent>(filter.content)) {
    return common::AppError::message("a frame stream shows a display, not a window");
  }
  auto connection = X11Connection::open(display_name);
  if (!connection) return connection.error();
  const auto interval =
      std::chrono::nanoseconds(std::chrono::seconds(1)) / std::max<std::uint32_t>(1, max_frames_per_second);
  auto frames = std::make_unique<X11DisplayFrames>(interval);
  auto started = std::make_shared<std::promise<common::Result<void>>>();
  auto first = started->get_future();
  frames->thread_ = std::jthread(
      [raw = frames.get(), connection = std::move(*connection), filter, started](std::stop_token stop) mutable {
        name_current_thread("display-frames");
        auto source = X11FrameSource::create(connection, filter, std::nullopt);
        if (!source) return started->set_value(source.error());
        source->keep_whole_frames();
        auto frame = source->grab_changes({});
        if (!frame) return started->set_value(frame.error());
        if (const auto* whole = std::get_if<BgraFrame>(&*frame)) {
          raw->publish(std::chrono::steady_clock::now(), picture_of(*whole, *source));
        }
        started->set_value({});
        raw->take_pictures(stop, *source);
      });
  if (auto result = first.get(); !result) return result.error();
  return frames;
}

X11DisplayFrames::X11DisplayFrames(std::chrono::nanoseconds interval) : interval_(interval) {}

X11DisplayFrames::~X11DisplayFrames() = default;

std::optional<DisplayFrameSample> X11DisplayFrames::latest() {
  auto kept = kept_.lock();
  if (kept.is_poisoned() || kept->empty()) return std::nullopt;
  return kept->back();
}

std::optional<DisplayFrameSample> X11DisplayFrames::latest_before(std::chrono::steady_clock::time_point instant) {
  auto kept = kept_.lock();
  if (kept.is_poisoned() || kept->empty()) return std::nullopt;
  for (auto sample = kept->rbegin(); sample != kept->rend(); ++sample) {
    if (sample->at < instant) return *sample;
  }
  return kept->front();
}

Result<void> X11DisplayFrames::stop() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
  return {};
}

void X11DisplayFrames::publish(std::chrono::steady_clock::time_point at, ScreenPicture picture) {
  DisplayFrameSample sample{at, std::make_shared<const ScreenPicture>(std::move(picture))};
  std::optional<DisplayFrameSample> dropped;  // let go of after the lock
  auto kept = kept_.lock_ignoring_poison();
  kept->push_back(std::move(sample));
  if (kept->size() > kKeptPictures) {
    dropped = std::move(kept->front());
    kept->pop_front();
  }
}

void X11DisplayFrames::take_pictures(std::stop_token stop, X11FrameSource& source) {
  // A still screen costs no wake-ups: between frames the thread sleeps until the server tells of
  // drawing, and a stop wakes it through this descriptor.
  const EventDescriptor wake_event;
  const int wake = wake_event.fd;
  std::stop_callback woken(stop, [wake] {
    if (wake >= 0) (void)!::write(wake, &kOne, sizeof kOne);
  });
  auto next = std::chrono::steady_clock::now();
  while (!stop.stop_requested()) {
    next += interval_;
    if (common::wait_until_stop_or(stop, next)) break;
    if (wake >= 0 && !source.wait_until_drawn({}, wake)) break;
    const auto now = std::chrono::steady_clock::now();
    if (now > next + interval_) next = now;  // a slow grab skips the frames it missed
    auto changes = source.grab_changes({});
    if (!changes) {
      std::fprintf(stderr, "[frames] the display could not be grabbed: %s\n", changes.error().display().c_str());
      continue;
    }
    const auto* parts = std::get_if<std::vector<BgraPart>>(&*changes);
    if (parts != nullptr && parts->empty()) continue;
    if (const auto* whole = std::get_if<BgraFrame>(&*changes)) {
      publish(now, picture_of(*whole, source));
      continue;
    }
    std::shared_ptr<const ScreenPicture> current = latest().value_or(DisplayFrameSample{}).picture;
    if (!current) continue;
    ScreenPicture copy = *current;
    for (const BgraPart& part : *parts) paste(copy, part.pixels, part.x, part.y);
    publish(now, std::move(copy));
  }
}

}  // namespace vantorix::platform::linux
