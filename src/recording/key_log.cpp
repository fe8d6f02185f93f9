#include "recording/key_log.h"

#include "common/atomic_file.h"
#include "common/json/json.h"
#include "platform/thread_name.h"
#include "recording/cursor_log.h"

#include <algorithm>
#include <future>
#include <system_error>

namespace vantorix::recording {

namespace {

namespace json = common::json;

constexpr std::uint64_t kKeysFileVersion = 1;

std::uint64_t minus_offset(std::uint64_t value, std::uint64_t offset) { return value > offset ? value - offset : 0; }

}  // namespace

std::uint64_t KeyLog::ms_since_start(MonotonicClock::time_point instant) const {
  return whole_ms(instant - start_instant_);
}

void KeyLog::set_paused(KeyLogPause pause, MonotonicClock::time_point at) {
  auto spans = paused_spans_.lock();
  if (spans.is_poisoned()) return;
  const bool is_open = !spans->empty() && !spans->back().until;
  if (pause == KeyLogPause::Paused && !is_open) spans->push_back({at, std::nullopt});
  if (pause == KeyLogPause::Running && is_open) spans->back().until = at;
}

bool KeyLog::was_paused_at(MonotonicClock::time_point instant) {
  auto spans = paused_spans_.lock();
  if (spans.is_poisoned()) return true;  // unsure whether the press was paused: leave it out
  return std::ranges::any_of(*spans, [&](const PausedSpan& span) {
    return instant >= span.from && (!span.until || instant < *span.until);
  });
}

void KeyLog::record(const platform::KeyPress& press,
                    const std::function<platform::FocusedField()>& focused_field) {
  const std::uint64_t t = ms_since_start(press.at);
  const bool was_paused = was_paused_at(press.at);
  auto contents = contents_.lock();
  if (contents.is_poisoned()) return;
  if (press.is_secure_input) {
    if (!contents->open_secure_ms) contents->open_secure_ms = t;
    return;
  }
  if (contents->open_secure_ms) {
    contents->secure_ranges.emplace_back(*contents->open_secure_ms, t);
    contents->open_secure_ms.reset();
  }
  if (was_paused || press.is_repeat || contents->events.size() >= kMaxKeyEvents) return;
  auto label = format_keystroke(mode_, press.key_code, press.modifiers, press.plain, press.typed);
  if (!label) return;
  // Typed text may be a password: only a focus known to be no password field lets it through.
  if (label->kind == KeyEventKind::Text && focused_field() != platform::FocusedField::Text) return;
  contents->events.push_back({t, label->kind, std::move(label->label)});
}

common::Result<KeyLogContents> KeyLog::take(MonotonicClock::time_point now) {
  auto contents = contents_.lock();
  if (contents.is_poisoned()) return common::AppError::message(std::string(kKeyLogUnavailable));
  if (contents->open_secure_ms) {
    contents->secure_ranges.emplace_back(*contents->open_secure_ms, ms_since_start(now));
    contents->open_secure_ms.reset();
  }
  return std::exchange(*contents, {});
}

void KeyLogHandle::stop() {
  if (!thread_.joinable()) return;
  thread_.request_stop();
  thread_.join();
}

std::optional<KeyLogHandle> start_key_log(std::shared_ptr<platform::KeyEvents> keys,
                                          const std::optional<settings::KeystrokeSettings>& settings,
                                          MonotonicClock::time_point start_instant) {
  if (!settings || settings->capture == settings::KeyCapture::Off) return std::nullopt;
  auto log = std::make_shared<KeyLog>(settings->capture, start_instant);
  auto ready = std::make_shared<std::promise<bool>>();
  auto listening = ready->get_future();
  std::jthread thread;
  try {
    thread = std::jthread([keys, log, ready](std::stop_token stop) {
      platform::name_current_thread("key-log");
      bool has_reported = false;
      keys->listen(
          stop,
          [&](bool is_listening) {
            if (has_reported) return;
            has_reported = true;
            ready->set_value(is_listening);
          },
          [&](const platform::KeyPress& press) { log->record(press, [&] { return keys->focused_field(); }); });
      if (!has_reported) ready->set_value(false);
    });
  } catch (const std::system_error&) {
    return std::nullopt;  // no thread: the recording goes on without keys
  }
  if (listening.wait_for(kKeyLogReadyTimeout) != std::future_status::ready || !listening.get()) {
    thread.request_stop();
    return std::nullopt;  // the thread is joined as it goes
  }
  return KeyLogHandle(std::move(log), std::move(thread), settings->style);
}

void set_key_log_paused(KeyLogHandle& handle, KeyLogPause pause, MonotonicClock::time_point at) {
  handle.log().set_paused(pause, at);
}

void shift_key_log(KeyLogContents& contents, std::uint64_t offset_ms) {
  if (offset_ms == 0) return;
  std::erase_if(contents.events, [&](const KeyEvent& event) { return event.t_ms < offset_ms; });
  for (auto& event : contents.events) event.t_ms -= offset_ms;
  std::erase_if(contents.secure_ranges, [&](const SecureRange& range) { return range.second <= offset_ms; });
  for (auto& [start, end] : contents.secure_ranges) {
    start = minus_offset(start, offset_ms);
    end -= offset_ms;
  }
}

std::string keys_json(const KeyLogContents& contents, settings::KeyCapture mode, const settings::KeyStyle& style) {
  std::string out;
  json::Writer w(out, json::Style::Compact);
  w.begin_object();
  w.key("version");
  w.unsigned_integer(kKeysFileVersion);
  w.key("capture");
  json::Codec<settings::KeyCapture>::write(w, mode);
  w.key("style");
  json::Codec<settings::KeyStyle>::write(w, style);
  w.key("events");
  w.begin_array();
  for (const auto& event : contents.events) {
    w.begin_object();
    w.key("tMs");
    w.unsigned_integer(event.t_ms);
    w.key("kind");
    w.string(key_event_kind_name(event.kind));
    w.key("label");
    w.string(event.label);
    w.end_object();
  }
  w.end_array();
  w.key("secureInput");
  w.begin_array();
  for (const auto& [start, end] : contents.secure_ranges) {
    w.begin_array();
    w.unsigned_integer(start);
    w.unsigned_integer(end);
    w.end_array();
  }
  w.end_array();
  w.end_object();
  return out;
}

bool write_keys_json(KeyLogHandle handle, const std::filesystem::path& file, std::uint64_t offset_ms) {
  handle.stop();
  auto contents = handle.log().take(MonotonicClock::now());
  if (!contents) return false;
  shift_key_log(*contents, offset_ms);
  const auto owner_only = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
  return common::write_file_atomic(file, keys_json(*contents, handle.log().mode(), handle.style()), owner_only)
      .has_value();
}

}  // namespace vantorix::recording
