#include "sop/session/event_tap.h"

#include "common/stoppable_wait.h"
#include "platform/thread_name.h"
#include "sop/session/display_streams.h"

#include <future>

namespace vantorix::sop {

namespace {

constexpr std::uint16_t kReturnKey = 36;
constexpr std::uint16_t kEscapeKey = 53;
constexpr std::uint16_t kKeypadEnterKey = 76;
constexpr std::uint64_t kCommandModifiers =
    platform::kControlModifier | platform::kOptionModifier | platform::kCommandModifier;

void post(TapShared& tap, TapEvent event) {
  auto sender = tap.event_sender.lock();
  if (sender.is_poisoned() || !*sender) return;  // finishing: the event is dropped with its frames
  (*sender)->push(std::move(event));
}

bool key_carries_frames(const TapShared& tap, const KeyDown& key) {
  return key.key_code == kReturnKey || key.key_code == kEscapeKey || key.key_code == kKeypadEnterKey ||
         (key.flags & kCommandModifiers) != 0 || tap.frames_for_keys;
}

// Buttons polled through the pointer when the desktop gives no button events.
void poll_buttons(std::stop_token stop, TapShared& tap, platform::Pointer& pointer, const SopServices& services) {
  platform::PointerButtons was{};
  auto next = std::chrono::steady_clock::now();
  while (!stop.stop_requested()) {
    if (auto position = pointer.position()) {
      const platform::PointerButtons now = pointer.buttons();
      const auto changed = [&](bool before, bool after, bool right) {
        if (before == after) return;
        if (after) {
          post_pointer_down(tap, services.now(), std::chrono::steady_clock::now(), right, 0, position->x, position->y);
        } else {
          post_pointer_up(tap, services.now(), position->x, position->y);
        }
      };
      changed(was.is_left_down, now.is_left_down, false);
      changed(was.is_right_down, now.is_right_down, true);
      was = now;
    }
    next += kButtonPollInterval;
    if (common::wait_until_stop_or(stop, next)) break;
  }
}

}  // namespace

void post_pointer_down(TapShared& tap, Clock::time_point at, std::chrono::steady_clock::time_point pressed_at,
                       bool right, std::uint64_t click_count, double x, double y) {
  if (tap.paused) return;
  TapEvent event{PointerDown{x, y, click_count, right}, {}, at};
  {
    auto streams = tap.display_streams.lock();
    if (!streams.is_poisoned() && streams->has_value()) {
      for (const DisplayStream& stream : **streams) {
        if (!stream.bounds.contains(platform::Point{x, y})) continue;
        if (auto frame = latest_display_frame(stream, pressed_at)) event.frames.push_back(std::move(*frame));
        break;
      }
    }
  }
  post(tap, std::move(event));
}

void post_pointer_up(TapShared& tap, Clock::time_point at, double x, double y) {
  if (tap.paused) return;
  post(tap, TapEvent{PointerUp{x, y}, {}, at});
}

void post_key_event(TapShared& tap, Clock::time_point at, KeyDown key) {
  if (tap.paused) return;
  TapEvent event{KeyDown{}, {}, at};
  if (key_carries_frames(tap, key)) {
    auto streams = tap.display_streams.lock();
    if (!streams.is_poisoned() && streams->has_value()) {
      event.frames.reserve(4);
      for (const DisplayStream& stream : **streams) {
        if (auto frame = latest_display_frame(stream)) event.frames.push_back(std::move(*frame));
      }
    }
  }
  event.input = std::move(key);
  post(tap, std::move(event));
}

SpawnedTap spawn_sop_event_tap(std::shared_ptr<TapShared> tap, std::shared_ptr<const SopServices> services) {
  auto report = std::make_shared<std::promise<platform::InputListening>>();
  auto heard = report->get_future();
  std::jthread thread([tap, services, report](std::stop_token stop) {
    platform::name_current_thread("sop-tap");
    bool reported = false;
    platform::InputListening listening;
    const auto ready = [&](platform::InputListening what) {
      listening = what;
      reported = true;
      report->set_value(what);
    };
    platform::InputHandlers handlers;
    handlers.on_button = [&](const platform::ButtonEvent& event) {
      const auto at = services->now();
      if (event.is_press) {
        post_pointer_down(*tap, at, event.at, event.button == platform::MouseButton::Right,
                          std::max<std::uint32_t>(1, event.click_count), event.position.x, event.position.y);
      } else {
        post_pointer_up(*tap, at, event.position.x, event.position.y);
      }
    };
    handlers.on_key = [&](const platform::KeyPress& press) {
      // Typing the desktop treats as secret (another client holds the keyboard) or typing into a
      // password field is never recorded.
      if (press.is_repeat || press.is_secure_input) return;
      if (services->input->focused_field() == platform::FocusedField::Password) return;
      post_key_event(*tap, services->now(), KeyDown{press.key_code, press.modifiers, press.plain, press.typed});
    };
    services->input->listen_input(stop, tap->typing, ready, handlers);
    if (!reported) report->set_value({});
    if (!listening.has_buttons && listening.refusal.empty() && !stop.stop_requested()) {
      poll_buttons(stop, *tap, *services->pointer, *services);
    }
  });
  SpawnedTap spawned{std::move(thread), false};
  if (heard.wait_for(kTapReportWait) == std::future_status::ready) {
    const platform::InputListening listening = heard.get();
    spawned.keys_captured = listening.has_keys;
    spawned.refusal = listening.refusal;
  }
  return spawned;
}

}  // namespace vantorix::sop
