/*
 * Polls the pointer on a separate thread while a recording runs, then turns the path and clicks
 * into a JSON file. The thread alone owns the CursorSampler, so the growing log needs no lock; it
 * reaches the writer through a promise, fulfilled only once the polling loop has ended.
 * write_cursor_json therefore requests the stop and joins before it reads the future, then shifts
 * the times and writes the file.
 */
#include "recording/cursor_log.h"

#include "common/atomic_file.h"
#include "common/json/json.h"
#include "common/stoppable_wait.h"
#include "platform/thread_name.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <system_error>
#include <utility>

namespace vantorix::recording {

namespace {

namespace json = common::json;

constexpr std::uint32_t kCursorFileVersion = 1;
// The nominal rate; the real period is 33 ms.
constexpr std::uint32_t kSampleHz = 30;

void run_cursor_sampler(std::stop_token stop, platform::Pointer& pointer, platform::Rect region,
                        MonotonicClock::time_point start_instant, std::promise<CursorLog> result) {
  // An exception leaving a thread's function would end the whole process, so everything, the
  // naming of the thread included, runs inside the try.
  try {
    platform::name_current_thread("cursor-log");
    // The first deadline is the present moment, so the first poll is already due a sample.
    CursorSampler sampler(region, start_instant, MonotonicClock::now());
    while (!stop.stop_requested()) {
      const auto now = MonotonicClock::now();
      const auto position = pointer.position();
      sampler.poll(now, position, pointer.buttons());
      // The wait counts from the end of the poll, so a slow pointer query stretches the period
      // instead of causing a burst of polls.
      common::wait_until_stop_or(stop, MonotonicClock::now() + kCursorPollPeriod);
    }
    result.set_value(std::move(sampler).take());
  } catch (...) {
    // Handed to the writer, which writes an empty log in its place.
    result.set_exception(std::current_exception());
  }
}

}  // namespace

double round4(double value) { return std::round(value * 10'000) / 10'000; }

std::uint64_t whole_ms(MonotonicClock::duration duration) {
  // Tested before the cast: a negative count turned unsigned would wrap to an enormous time.
  if (duration.count() < 0) return 0;
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
}

// A width or height below 1 divides as 1, which keeps an empty region from dividing by zero, while
// log_.display keeps the region as given.
CursorSampler::CursorSampler(platform::Rect region, MonotonicClock::time_point start_instant,
                             MonotonicClock::time_point first_deadline)
    : start_instant_(start_instant),
      deadline_(first_deadline),
      width_(std::max(region.width, 1.0)),
      height_(std::max(region.height, 1.0)) {
  log_.display = region;
}

void CursorSampler::poll(MonotonicClock::time_point now, std::optional<platform::Point> position,
                         platform::PointerButtons buttons) {
  const std::uint64_t t_ms = whole_ms(now - start_instant_);
  double x = 0;
  double y = 0;
  if (position) {
    // With a region at x 100 and 800 wide, a pointer at 300 gives 0.25 and one at 60 gives -0.05.
    x = round4((position->x - log_.display.x) / width_);
    y = round4((position->y - log_.display.y) / height_);
  }
  if (now >= deadline_) {
    // Advancing from the old deadline keeps lateness from adding up: a deadline at 33 ms met at 40
    // ms is followed by 66, not 73. It advances without a position too, so that sample is left out
    // and not made up later.
    deadline_ += kCursorSamplePeriod;
    if (position && log_.samples.size() < kMaxCursorSamples) {
      log_.samples.push_back({static_cast<double>(t_ms), x, y});
    }
  }
  const std::pair<bool, bool> watched[] = {{buttons.is_left_down, previous_.is_left_down},
                                           {buttons.is_right_down, previous_.is_right_down}};
  // A click holds only a view of its button's name; these literals live as long as the program, so
  // the log can outlast this call and its thread.
  constexpr std::string_view kNames[] = {"left", "right"};
  for (std::size_t i = 0; i < 2; ++i) {
    const auto [is_down, was_down] = watched[i];
    if (is_down && !was_down && position) log_.clicks.push_back({kNames[i], t_ms, x, y});
  }
  // Updated even when the position is unknown: a press first seen then is not logged later while
  // the button stays down. A held button likewise gives one click.
  previous_ = buttons;
}

CursorLog CursorSampler::take() && { return std::move(log_); }

CursorLogHandle::CursorLogHandle(std::jthread thread, std::future<CursorLog> log)
    : thread_(std::move(thread)), log_(std::move(log)) {}

CursorLogHandle start_cursor_log(platform::Pointer& pointer, platform::Rect region,
                                 MonotonicClock::time_point start_instant) {
  std::promise<CursorLog> result;
  auto log = result.get_future();
  try {
    // The future had to be taken before the promise moves into the thread. std::jthread copies its
    // arguments, hence std::ref for the pointer, and supplies the stop token itself as the first
    // one.
    std::jthread thread(run_cursor_sampler, std::ref(pointer), region, start_instant, std::move(result));
    return CursorLogHandle(std::move(thread), std::move(log));
  } catch (const std::system_error&) {
    // The thread could not be started: the recording goes on without a cursor log.
    return CursorLogHandle();
  }
}

void shift_by_offset(CursorLog& log, std::uint64_t offset_ms) {
  if (offset_ms == 0) return;
  const auto offset = static_cast<double>(offset_ms);
  std::erase_if(log.samples, [&](const CursorSample& s) { return s.t_ms < offset; });
  for (auto& sample : log.samples) sample.t_ms -= offset;
  // Dropping must come before subtracting, since click times are unsigned: with an offset of 500,
  // a click at 700 becomes 200, but one at 480 would wrap.
  std::erase_if(log.clicks, [&](const CursorClick& c) { return c.t_ms < offset_ms; });
  for (auto& click : log.clicks) click.t_ms -= offset_ms;
}

std::string cursor_json(const CursorLog& log) {
  std::string out;
  json::Writer w(out, json::Style::Compact);
  w.begin_object();
  w.key("version");
  w.unsigned_integer(kCursorFileVersion);
  w.key("display");
  json::Codec<platform::Rect>::write(w, log.display);
  w.key("sampleHz");
  w.unsigned_integer(kSampleHz);
  w.key("samples");
  w.begin_array();
  for (const auto& sample : log.samples) {
    // Samples are bare triples, so their order of time, x, y is part of the format; clicks name
    // their fields.
    w.begin_array();
    w.floating(sample.t_ms);
    w.floating(sample.x);
    w.floating(sample.y);
    w.end_array();
  }
  w.end_array();
  w.key("clicks");
  w.begin_array();
  for (const auto& click : log.clicks) {
    w.begin_object();
    w.key("tMs");
    w.unsigned_integer(click.t_ms);
    w.key("x");
    w.floating(click.x);
    w.key("y");
    w.floating(click.y);
    w.key("button");
    w.string(click.button);
    w.end_object();
  }
  w.end_array();
  w.end_object();
  return out;
}

common::Result<void> write_cursor_json(CursorLogHandle handle, const std::filesystem::path& file,
                                       std::uint64_t offset_ms) {
  // Joining a thread that was never started would throw, as would reading a future without a
  // promise behind it.
  if (!handle.has_thread()) return {};
  handle.thread_.request_stop();
  handle.thread_.join();
  CursorLog log;
  try {
    log = handle.log_.get();
  } catch (...) {
    // The sampler ended abnormally: an empty log with a zero display stands in for it.
  }
  shift_by_offset(log, offset_ms);
  return common::write_file_atomic(file, cursor_json(log));
}

}  // namespace vantorix::recording
