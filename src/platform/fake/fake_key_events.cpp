#include "platform/fake/fake_key_events.h"

#include <chrono>

namespace vantorix::platform::fake {

void FakeKeyEvents::listen(std::stop_token stop, const std::function<void(bool)>& ready,
                           const std::function<void(const KeyPress&)>& on_press) {
  std::unique_lock lock(mutex_);
  if (!can_listen_) {
    lock.unlock();
    return ready(false);
  }
  is_listening_ = true;
  lock.unlock();
  ready(true);
  lock.lock();
  changed_.notify_all();
  while (changed_.wait(lock, stop, [this] { return !pending_.empty(); })) {
    const KeyPress press = pending_.front();
    pending_.pop_front();
    lock.unlock();
    on_press(press);
    lock.lock();
    ++delivered_;
    changed_.notify_all();
  }
  is_listening_ = false;
  changed_.notify_all();
}

FocusedField FakeKeyEvents::focused_field() {
  std::lock_guard lock(mutex_);
  return focused_;
}

void FakeKeyEvents::set_can_listen(bool can_listen) {
  std::lock_guard lock(mutex_);
  can_listen_ = can_listen;
}

void FakeKeyEvents::set_focused_field(FocusedField field) {
  std::lock_guard lock(mutex_);
  focused_ = field;
}

bool FakeKeyEvents::press(const KeyPress& press) {
  std::unique_lock lock(mutex_);
  if (!is_listening_) return false;
  pending_.push_back(press);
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
