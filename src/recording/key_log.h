#pragma once

#include "common/guarded.h"
#include "common/result.h"
#include "platform/key_events.h"
#include "platform/screen_capture.h"
#include "recording/key_labels.h"
#include "settings/keystroke_settings.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// The keys pressed during a recording, written as `keys.json` on the file's timeline when the
// recording stops.
namespace vantorix::recording {

using platform::MonotonicClock;

inline constexpr std::string_view kKeysFileName = "keys.json";
inline constexpr std::string_view kKeyLogUnavailable = "The keystroke log is unavailable";
// Later presses are not logged; secure input is still tracked.
inline constexpr std::size_t kMaxKeyEvents = 20'000;
// How long a start waits for the key source to say whether it listens; past it the recording
// goes on without keys.
inline constexpr std::chrono::seconds kKeyLogReadyTimeout{5};

struct KeyEvent {
  std::uint64_t t_ms = 0;  // since the recording's start instant
  KeyEventKind kind = KeyEventKind::Key;
  std::string label;

  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// A stretch [start, end) in ms during which typing was secret and nothing was logged.
using SecureRange = std::pair<std::uint64_t, std::uint64_t>;

struct KeyLogContents {
  std::vector<KeyEvent> events;
  std::vector<SecureRange> secure_ranges;  // in the order they closed
  std::optional<std::uint64_t> open_secure_ms;

  friend bool operator==(const KeyLogContents&, const KeyLogContents&) = default;
};

enum class KeyLogPause { Running, Paused };

// The log's rules, apart from its thread so that tests can feed it presses.
// Thread-safe: the key-log thread records while the recorder pauses and resumes.
class KeyLog {
 public:
  KeyLog(settings::KeyCapture mode, MonotonicClock::time_point start_instant)
      : mode_(mode), start_instant_(start_instant) {}

  settings::KeyCapture mode() const { return mode_; }
  // Pauses or resumes logging from `at` on. Presses are judged by when they happened, not by
  // when they reach the log: a key typed during a pause and heard after it stays out.
  void set_paused(KeyLogPause pause, MonotonicClock::time_point at);

  // One press as the key source reports it. Secret typing opens a secure range and logs nothing;
  // the next press that is not secret closes it. Repeats, presses while paused and presses past
  // the cap log nothing. In mode All, typed text is logged only when `focused_field` says the
  // focus is on no password field; named keys and shortcuts always are.
  void record(const platform::KeyPress& press, const std::function<platform::FocusedField()>& focused_field);

  // Closes a secure range still open at `now` and takes everything out of the log. Fails with
  // "The keystroke log is unavailable" when a recorder of an earlier press failed midway.
  common::Result<KeyLogContents> take(MonotonicClock::time_point now);

 private:
  struct PausedSpan {
    MonotonicClock::time_point from;
    std::optional<MonotonicClock::time_point> until;  // none while the pause lasts
  };

  std::uint64_t ms_since_start(MonotonicClock::time_point instant) const;
  bool was_paused_at(MonotonicClock::time_point instant);

  const settings::KeyCapture mode_;
  const MonotonicClock::time_point start_instant_;
  common::Guarded<std::vector<PausedSpan>> paused_spans_;
  common::Guarded<KeyLogContents> contents_;
};

// The running key log of one recording: the thread "key-log" listening to the key source, and
// the badge style in force when the recording started. Dropping the handle stops the thread.
// Thread rule: owned by one caller at a time (the recording session).
class KeyLogHandle {
 public:
  KeyLogHandle(std::shared_ptr<KeyLog> log, std::jthread thread, settings::KeyStyle style)
      : log_(std::move(log)), thread_(std::move(thread)), style_(style) {}

  KeyLog& log() const { return *log_; }
  const settings::KeyStyle& style() const { return style_; }
  // Requests the thread's end and joins it (within the source's 200 ms).
  void stop();

 private:
  std::shared_ptr<KeyLog> log_;
  std::jthread thread_;
  settings::KeyStyle style_;
};

// Starts logging with the settings, whose capture must be Shortcuts or All (none for none or
// Off). Waits up to kKeyLogReadyTimeout for the source to say it listens; none when it cannot,
// when it does not answer in time, or when the thread cannot start: the recording goes on
// without keys.
std::optional<KeyLogHandle> start_key_log(std::shared_ptr<platform::KeyEvents> keys,
                                          const std::optional<settings::KeystrokeSettings>& settings,
                                          MonotonicClock::time_point start_instant);

void set_key_log_paused(KeyLogHandle& handle, KeyLogPause pause, MonotonicClock::time_point at);

// Ends the log and writes it to `file` (mode 0600: it may hold what the user typed) with every
// time moved `offset_ms` earlier. Whether the file was written; failures are not the stop's.
bool write_keys_json(KeyLogHandle handle, const std::filesystem::path& file, std::uint64_t offset_ms);

// Moves the log onto the file's timeline: events before the offset dropped, secure ranges that
// ended by it dropped, the rest counted from the offset (a start before it becomes 0).
void shift_key_log(KeyLogContents& contents, std::uint64_t offset_ms);

// The compact JSON of `keys.json`, keys in the file's order.
std::string keys_json(const KeyLogContents& contents, settings::KeyCapture mode, const settings::KeyStyle& style);

}  // namespace vantorix::recording
