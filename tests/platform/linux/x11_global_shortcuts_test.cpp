/*
 * Checks global key combinations on a private X server, with xdotool typing the keys and a second
 * X connection standing in for another application. Reported events reach a handler that turns
 * them into text lines in a locked list, and the test waits there until enough lines have come.
 * Combinations must be registered before the keys are typed, since a key press without a grab in
 * place is not reported later.
 */
#include "platform/linux/x11_global_shortcuts.h"

#include "platform/linux/x11_keyboard_map.h"
#include "platform/linux/xcb_handles.h"
#include "support/child_process.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace vantorix::platform::linux {
namespace {

using namespace std::chrono_literals;

// The events the facility handed over, as "pressed Ctrl+Alt+KeyK" lines.
class ReceivedEvents {
 public:
  // May run while the test thread sits in wait_for, so the list is changed under the lock and the
  // waiter is woken to count again.
  void add(const ShortcutEvent& event) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::string(event.state == KeyState::Pressed ? "pressed " : "released ") +
                     event.accelerator.text());
    changed_.notify_all();
  }
  // The lines once there are `count` of them, or what came within the deadline.
  std::vector<std::string> wait_for(std::size_t count) {
    // Gives up after 5 seconds and returns whatever is there, so a missing event shows up in the
    // comparison of the lines instead of hanging the test.
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 5s, [&] { return lines_.size() >= count; });
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
};

class X11GlobalShortcutsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto xvfb = test_support::find_program("Xvfb");
    auto xdotool = test_support::find_program("xdotool");
    if (!xvfb || !xdotool) GTEST_SKIP() << "Xvfb and xdotool are needed for the global shortcut tests";
    xdotool_ = *xdotool;
    ASSERT_EQ(server_.start(*xvfb, 640, 480), "");
    auto opened = X11GlobalShortcuts::open(server_.display_name());
    ASSERT_TRUE(opened) << opened.error().display();
    shortcuts_ = std::move(*opened);
    shortcuts_->set_handler([this](const ShortcutEvent& event) { events_.add(event); });
  }

  // Types the combinations one after another and returns once xdotool has exited successfully. The
  // events may still be on their way to the handler then, which is why the tests follow up with
  // wait_for.
  void type(const std::vector<std::string>& keys) {
    std::vector<std::string> arguments = {xdotool_, "key", "--delay", "20"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    test_support::ChildProcess xdotool;
    // xdotool finds its server through DISPLAY; any value already set is replaced so that the keys
    // go to the private server.
    setenv("DISPLAY", server_.display_name().c_str(), 1);
    ASSERT_TRUE(xdotool.start(arguments));
    auto exit = xdotool.wait_for_exit();
    ASSERT_TRUE(exit && exit->exit_code == 0);
  }

  // The text must be a valid accelerator, as the result is dereferenced unchecked.
  static Accelerator parsed(std::string_view text) { return *parse_accelerator(text); }

  test_support::XvfbServer server_;
  std::string xdotool_;
  std::unique_ptr<X11GlobalShortcuts> shortcuts_;
  ReceivedEvents events_;
};

TEST_F(X11GlobalShortcutsTest, ARegisteredCombinationReportsPressThenRelease) {
  ASSERT_TRUE(shortcuts_->register_shortcut(parsed("Ctrl+Alt+KeyK")));
  ASSERT_TRUE(shortcuts_->register_shortcut(parsed("Super+Shift+Digit2")));
  // The unregistered Ctrl+K is typed between the two registered ones, so a wrong report of it
  // would land among the four awaited lines.
  type({"ctrl+alt+k", "ctrl+k", "super+shift+2"});
  EXPECT_EQ(events_.wait_for(4),
            (std::vector<std::string>{"pressed Ctrl+Alt+KeyK", "released Ctrl+Alt+KeyK", "pressed Super+Shift+Digit2",
                                      "released Super+Shift+Digit2"}))
      << "Ctrl+K alone is not registered and must not be reported";
}

TEST_F(X11GlobalShortcutsTest, WorksWhateverTheLockKeysAre) {
  ASSERT_TRUE(shortcuts_->register_shortcut(parsed("Ctrl+Alt+KeyP")));
  // The first combination is typed with Num Lock on, the second with Caps Lock on as well, and the
  // last two keys switch both off. X counts lock keys as modifiers, so a grab for Ctrl+Alt alone
  // would not match either press.
  type({"Num_Lock", "ctrl+alt+p", "Caps_Lock", "ctrl+alt+p", "Num_Lock", "Caps_Lock"});
  EXPECT_EQ(events_.wait_for(4), (std::vector<std::string>{"pressed Ctrl+Alt+KeyP", "released Ctrl+Alt+KeyP",
                                                           "pressed Ctrl+Alt+KeyP", "released Ctrl+Alt+KeyP"}));
}

TEST_F(X11GlobalShortcutsTest, ACombinationAnotherClientHoldsIsRefusedUntilItLetsGo) {
  ConnectionHandle other(xcb_connect(server_.display_name().c_str(), nullptr));
  ASSERT_EQ(xcb_connection_has_error(other.get()), 0);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other.get())).data->root;
  // Read from the same server, so the key code and modifier mask name the very combination that is
  // registered below.
  const KeyboardMap keyboard = KeyboardMap::read(other.get());
  const Accelerator taken = parsed("Ctrl+Shift+KeyJ");
  const xcb_keycode_t keycode = *keyboard.keycode_of("KeyJ");
  Reply<xcb_generic_error_t> grabbed(
      xcb_request_check(other.get(), xcb_grab_key_checked(other.get(), 1, root, keyboard.modifier_mask(taken), keycode,
                                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
  // A checked request yields null when the server reported no error, so the other client now holds
  // the keys.
  ASSERT_EQ(grabbed, nullptr);

  auto refused = shortcuts_->register_shortcut(taken);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display(), "Another application uses Ctrl+Shift+KeyJ");
  EXPECT_TRUE(shortcuts_->register_shortcut(parsed("Ctrl+Shift+KeyL"))) << "one refusal leaves the others working";

  xcb_ungrab_key(other.get(), keycode, root, keyboard.modifier_mask(taken));
  // The ungrab travels on another connection than the registration. Waiting for a reply makes sure
  // the server has handled it before the combination is asked for again.
  Reply<xcb_get_input_focus_reply_t> synced(
      xcb_get_input_focus_reply(other.get(), xcb_get_input_focus(other.get()), nullptr));
  EXPECT_TRUE(shortcuts_->register_shortcut(taken));
}

TEST_F(X11GlobalShortcutsTest, UnregisteringLetsTheKeysGoToOtherClients) {
  ASSERT_TRUE(shortcuts_->register_shortcut(parsed("Ctrl+Alt+KeyK")));
  shortcuts_->unregister_all();
  type({"ctrl+alt+k"});
  // The second combination serves as a marker: had the unregistered one been reported, its lines
  // would stand before these two.
  ASSERT_TRUE(shortcuts_->register_shortcut(parsed("Ctrl+Alt+KeyM")));
  type({"ctrl+alt+m"});
  EXPECT_EQ(events_.wait_for(2), (std::vector<std::string>{"pressed Ctrl+Alt+KeyM", "released Ctrl+Alt+KeyM"}));

  ConnectionHandle other(xcb_connect(server_.display_name().c_str(), nullptr));
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other.get())).data->root;
  const KeyboardMap keyboard = KeyboardMap::read(other.get());
  // The server refuses a key grab that another client holds, so a grab without an error proves
  // that unregistering gave the keys back.
  Reply<xcb_generic_error_t> grabbed(xcb_request_check(
      other.get(), xcb_grab_key_checked(other.get(), 1, root, keyboard.modifier_mask(parsed("Ctrl+Alt+KeyK")),
                                        *keyboard.keycode_of("KeyK"), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
  EXPECT_EQ(grabbed, nullptr) << "the released combination is free again";
}

}  // namespace
}  // namespace vantorix::platform::linux
