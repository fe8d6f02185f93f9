#pragma once

#include "common/result.h"
#include "platform/geometry.h"
#include "platform/pointer.h"
#include "platform/screen_capture.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// The pointer's path and clicks during a recording, written as `cursor.json` on the file's
// timeline when the recording stops.
namespace vantorix::recording {

using platform::MonotonicClock;

inline constexpr std::string_view kCursorFileName = "cursor.json";
// About 2 h 58 min at one sample per period; clicks are not capped.
inline constexpr std::size_t kMaxCursorSamples = 324'000;
inline constexpr std::chrono::milliseconds kCursorSamplePeriod{33};
inline constexpr std::chrono::milliseconds kCursorPollPeriod{8};

// A position normalised to the captured region (not clamped), at whole milliseconds since the
// recording's start instant.
struct CursorSample {
  double t_ms = 0;
  double x = 0;
  double y = 0;

  friend bool operator==(const CursorSample&, const CursorSample&) = default;
};

struct CursorClick {
  std::string_view button;  // "left" or "right"
  std::uint64_t t_ms = 0;
  double x = 0;
  double y = 0;

  friend bool operator==(const CursorClick&, const CursorClick&) = default;
};

struct CursorLog {
  std::vector<CursorSample> samples;
  std::vector<CursorClick> clicks;
  platform::Rect display;  // the captured region exactly as given
};

// v × 10,000 rounded half away from zero, then ÷ 10,000.
double round4(double value);

// Whole milliseconds of a duration, truncated; a negative one counts as 0.
std::uint64_t whole_ms(MonotonicClock::duration duration);

// The sampler's rules, apart from its thread and clock so they can be driven step by step: a
// sample every 33 ms on a deadline that advances from the previous one (so a held-up sampler
// catches up one sample per poll), and a click for every press of the left or right button seen
// at a poll where the position is known.
class CursorSampler {
 public:
  CursorSampler(platform::Rect region, MonotonicClock::time_point start_instant, MonotonicClock::time_point first_deadline);

  void poll(MonotonicClock::time_point now, std::optional<platform::Point> position, platform::PointerButtons buttons);
  CursorLog take() &&;

 private:
  CursorLog log_;
  MonotonicClock::time_point start_instant_;
  MonotonicClock::time_point deadline_;
  double width_;
  double height_;
  platform::PointerButtons previous_;
};

// The running sampler of one recording: the thread "cursor-log", polling every 8 ms. Dropping a
// handle that was not written stops the thread and joins it (within one poll); nothing is
// written then.
// Thread rule: owned by one caller at a time (the recording session).
class CursorLogHandle {
 public:
  CursorLogHandle() = default;  // no thread: the recording goes on without a cursor log
  CursorLogHandle(std::jthread thread, std::future<CursorLog> log);

  bool has_thread() const { return thread_.joinable(); }

 private:
  friend common::Result<void> write_cursor_json(CursorLogHandle handle, const std::filesystem::path& file,
                                                std::uint64_t offset_ms);
  std::jthread thread_;
  std::future<CursorLog> log_;
};

// Starts sampling `pointer` for a recording of `region` whose time zero is `start_instant`.
// `pointer` must outlive the handle. A thread that cannot be started leaves a handle without one.
CursorLogHandle start_cursor_log(platform::Pointer& pointer, platform::Rect region,
                                 MonotonicClock::time_point start_instant);

// Ends the log and writes it to `file` with every time stamp moved `offset_ms` earlier (entries
// before the offset dropped). A handle without a thread writes nothing and succeeds; a sampler
// that ended abnormally writes an empty log with a zero display. Fails with a File error.
common::Result<void> write_cursor_json(CursorLogHandle handle, const std::filesystem::path& file,
                                       std::uint64_t offset_ms);

// Moves the log onto the file's timeline: drops what came before `offset_ms` and counts the rest
// from there; entries exactly at the offset stay, at 0.
void shift_by_offset(CursorLog& log, std::uint64_t offset_ms);

// The compact JSON of a log, keys in the file's order.
std::string cursor_json(const CursorLog& log);

}  // namespace vantorix::recording
