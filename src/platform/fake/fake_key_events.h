#pragma once

#include "platform/key_events.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <variant>

namespace vantorix::platform::fake {

// A keyboard and mouse that a test types and clicks on. listen() and listen_input() answer
// `ready` as scripted and then deliver each press() and click() on the listening thread, in the
// order they came; each returns once its event was delivered (or no one listens), so a test that
// stops the listener afterwards finds every event handled.
// Thread-safe.
class FakeKeyEvents final : public KeyEvents {
 public:
  void listen(std::stop_token stop, const std::function<void(bool)>& ready,
              const std::function<void(const KeyPress&)>& on_press) override;
  void listen_input(std::stop_token stop, bool with_keys, const std::function<void(InputListening)>& ready,
                    const InputHandlers& handlers) override;
  FocusedField focused_field() override;

  // Script: whether listening works (true unless told otherwise), and for listen_input() whether
  // the buttons can be heard.
  void set_can_listen(bool can_listen);
  void set_can_listen_buttons(bool can_listen);
  // Script: the desktop refuses keys and buttons to every application, for this reason.
  void set_refusal(std::string refusal);
  // Script: what focused_field() answers (Text unless told otherwise).
  void set_focused_field(FocusedField field);
  // Types one press; false when nobody listens.
  bool press(const KeyPress& press);
  // Clicks one button event; false when nobody listens to buttons.
  bool click(const ButtonEvent& event);
  // Observe: waits until someone listens; false after 10 s.
  bool wait_until_listening();

 private:
  std::mutex mutex_;
  std::condition_variable_any changed_;
  InputListening begin_listening(bool with_keys, bool with_buttons);
  void run(std::stop_token stop, InputListening listening, const InputHandlers& handlers);
  bool deliver(std::variant<KeyPress, ButtonEvent> event, bool needs_buttons);

  bool can_listen_ = true;
  bool can_listen_buttons_ = true;
  std::string refusal_;
  bool hears_buttons_ = false;
  FocusedField focused_ = FocusedField::Text;
  bool is_listening_ = false;
  std::deque<std::variant<KeyPress, ButtonEvent>> pending_;
  std::size_t delivered_ = 0;
  std::size_t typed_ = 0;
};

}  // namespace vantorix::platform::fake
