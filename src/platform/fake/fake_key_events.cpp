/*
 * Passes scripted key and button events from a test's thread to a listening thread through one
 * queue, under a single mutex and condition variable. Both listen calls settle what can be heard
 * in begin_listening(), report it, and then stay in run() until stopped. press() and click() queue
 * an event through deliver() and wait until run() has counted it as handled.
 */
#include "platform/fake/fake_key_events.h"

#include <chrono>
#include <utility>

namespace vantorix::platform::fake {

void FakeKeyEvents::listen(std::stop_token stop, const std::function<void(bool)>& ready,
                           const std::function<void(const KeyPress&)>& on_press) {
  // Asks for keys alone, so click() returns false while this listener runs.
  const InputListening listening = begin_listening(true, false);
  ready(listening.has_keys);
  if (listening.has_keys) run(stop, listening, InputHandlers{on_press, {}});
}

void FakeKeyEvents::listen_input(std::stop_token stop, bool with_keys, const std::function<void(InputListening)>& ready,
                                 const InputHandlers& handlers) {
  const InputListening listening = begin_listening(with_keys, true);
  ready(listening);
  // With nothing to hear, the call returns right after ready instead of waiting for a stop.
  if (listening.has_keys || listening.has_buttons) run(stop, listening, handlers);
}

// Events are taken from the moment the listener says it is ready, as a real listener's are.
InputListening FakeKeyEvents::begin_listening(bool with_keys, bool with_buttons) {
  std::lock_guard lock(mutex_);
  // A non-empty refusal turns off keys and buttons alike, whatever the two can_listen flags say.
  const bool is_refused = !refusal_.empty();
  const InputListening listening{with_keys && can_listen_ && !is_refused,
                                 with_buttons && can_listen_buttons_ && !is_refused, refusal_};
  // Set before ready is called, so an event may be queued before run() starts; it waits in
  // pending_ and is handled first.
  is_listening_ = listening.has_keys || listening.has_buttons;
  hears_buttons_ = listening.has_buttons;
  changed_.notify_all();
  return listening;
}

void FakeKeyEvents::run(std::stop_token stop, InputListening listening, const InputHandlers& handlers) {
  std::unique_lock lock(mutex_);
  // The wait returns the predicate's value after a stop request, so events still queued are
  // delivered before the loop ends.
  while (changed_.wait(lock, stop, [this] { return !pending_.empty(); })) {
    auto event = std::move(pending_.front());
    pending_.pop_front();
    // Handlers run unlocked so that they can call focused_field() or the setters. They must not
    // call press() or click(), which would wait for this very thread.
    lock.unlock();
    if (const auto* key = std::get_if<KeyPress>(&event)) {
      if (listening.has_keys && handlers.on_key) handlers.on_key(*key);
    } else if (handlers.on_button) {
      handlers.on_button(std::get<ButtonEvent>(event));
    }
    lock.lock();
    // Counted after the handler returns, which is what lets deliver() promise that the event was
    // handled.
    ++delivered_;
    changed_.notify_all();
  }
  // The lock has been held since the wait found pending_ empty, so no event can be queued between
  // that check and this line.
  is_listening_ = false;
  hears_buttons_ = false;
  changed_.notify_all();
}

FocusedField FakeKeyEvents::focused_field() {
  std::lock_guard lock(mutex_);
  return focused_;
}

void FakeKeyEvents::set_refusal(std::string refusal) {
  std::lock_guard lock(mutex_);
  refusal_ = std::move(refusal);
}

void FakeKeyEvents::set_can_listen(bool can_listen) {
  std::lock_guard lock(mutex_);
  can_listen_ = can_listen;
}

void FakeKeyEvents::set_focused_field(FocusedField field) {
  std::lock_guard lock(mutex_);
  focused_ = field;
}

bool FakeKeyEvents::press(const KeyPress& press) { return deliver(press, false); }

bool FakeKeyEvents::click(const ButtonEvent& event) { return deliver(event, true); }

void FakeKeyEvents::set_can_listen_buttons(bool can_listen) {
  std::lock_guard lock(mutex_);
  can_listen_buttons_ = can_listen;
}

bool FakeKeyEvents::deliver(std::variant<KeyPress, ButtonEvent> event, bool needs_buttons) {
  std::unique_lock lock(mutex_);
  if (!is_listening_ || (needs_buttons && !hears_buttons_)) return false;
  pending_.push_back(std::move(event));
  // Events are numbered from 1 in queue order, so delivered_ reaching this number means this event
  // is done. If two threads queue events 1 and 2, the second keeps waiting when delivered_ becomes
  // 1.
  const std::size_t number = ++typed_;
  changed_.notify_all();
  changed_.wait(lock, [&] { return delivered_ >= number || !is_listening_; });
  return delivered_ >= number;
}

bool FakeKeyEvents::wait_until_listening() {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return is_listening_; });
}

}  // namespace vantorix::platform::fake
