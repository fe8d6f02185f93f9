#pragma once

#include "platform/key_events.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace vantorix::platform::fake {

// A keyboard that a test types on. listen() answers `ready` as scripted and then delivers each
// press() on the listening thread; press() returns once its press was delivered (or no one
// listens), so a test that stops the log afterwards finds every press in it.
// Thread-safe.
class FakeKeyEvents final : public KeyEvents {
 public:
  void listen(std::stop_token stop, const std::function<void(bool)>& ready,
              const std::function<void(const KeyPress&)>& on_press) override;
  FocusedField focused_field() override;

  // Script: whether listening works (true unless told otherwise).
  void set_can_listen(bool can_listen);
  // Script: what focused_field() answers (Text unless told otherwise).
  void set_focused_field(FocusedField field);
  // Types one press; false when nobody listens.
  bool press(const KeyPress& press);
  // Observe: waits until someone listens; false after 10 s.
  bool wait_until_listening();

 private:
  std::mutex mutex_;
  std::condition_variable_any changed_;
  bool can_listen_ = true;
  FocusedField focused_ = FocusedField::Text;
  bool is_listening_ = false;
  std::deque<KeyPress> pending_;
  std::size_t delivered_ = 0;
  std::size_t typed_ = 0;
};

}  // namespace vantorix::platform::fake
