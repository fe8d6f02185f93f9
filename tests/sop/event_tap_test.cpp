#include "sop/session/event_tap.h"

#include "platform/fake/fake_key_events.h"
#include "platform/fake/fake_pointer.h"
#include "sop/session/sop_services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vantorix::sop {
namespace {

using namespace std::chrono_literals;

// A display's stream whose newest picture the test sets (none: the display sent nothing yet).
class ScriptedStream final : public platform::DisplayFrameStream {
 public:
  explicit ScriptedStream(bool has_picture) {
    if (has_picture) sample_ = platform::DisplayFrameSample{Clock::now(), std::make_shared<platform::ScreenPicture>()};
  }
  std::optional<platform::DisplayFrameSample> latest() override { return sample_; }
  std::optional<platform::DisplayFrameSample> latest_before(std::chrono::steady_clock::time_point) override {
    return sample_;
  }
  common::Result<void> stop() override { return {}; }

 private:
  std::optional<platform::DisplayFrameSample> sample_;
};

// Display 1 at the origin and display 2 on its right have pictures; display 3 below display 1 has
// none yet.
std::shared_ptr<TapShared> tap_of_three_displays() {
  auto tap = std::make_shared<TapShared>();
  *tap->event_sender.lock() = std::make_shared<TapChannel>();
  std::vector<DisplayStream> streams;
  streams.push_back({std::make_unique<ScriptedStream>(true), platform::Rect{0, 0, 800, 600}, 1, 1});
  streams.push_back({std::make_unique<ScriptedStream>(true), platform::Rect{800, 0, 400, 300}, 2, 2});
  streams.push_back({std::make_unique<ScriptedStream>(false), platform::Rect{0, 600, 800, 600}, 1, 3});
  *tap->display_streams.lock() = std::move(streams);
  return tap;
}

std::vector<TapEvent> posted(TapShared& tap) {
  std::vector<TapEvent> events;
  auto channel = *tap.event_sender.lock();
  while (auto event = channel->pop_until(std::chrono::steady_clock::now())) events.push_back(std::move(*event));
  return events;
}

std::vector<std::uint32_t> displays_of(const TapEvent& event) {
  std::vector<std::uint32_t> ids;
  for (const DisplayFrame& frame : event.frames) ids.push_back(frame.display_id);
  return ids;
}

TEST(EventTap, APressCarriesTheNewestPictureOfTheDisplayUnderIt) {
  struct Row {
    platform::Point at;
    std::vector<std::uint32_t> displays;
  };
  for (const Row& row : std::vector<Row>{{{799, 10}, {1}},
                                         {{800, 10}, {2}},  // the right edge of one is the next one's
                                         {{1300, 10}, {}},
                                         {{10, 700}, {}},  // a display that sent nothing yet
                                         {{-1, 10}, {}}}) {
    auto tap = tap_of_three_displays();
    post_pointer_down(*tap, Clock::now(), Clock::now(), false, 1, row.at.x, row.at.y);
    post_pointer_up(*tap, Clock::now(), row.at.x, row.at.y);
    const auto events = posted(*tap);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(displays_of(events[0]), row.displays) << row.at.x << "," << row.at.y;
    EXPECT_TRUE(events[1].frames.empty()) << "releases carry no pictures";
  }
}

TEST(EventTap, DuringTypingOnlyKeysThatEndItOrAreShortcutsCarryPictures) {
  struct Row {
    const char* name;
    std::uint16_t key_code;
    std::uint64_t flags;
    bool carries;
  };
  const std::vector<Row> rows = {
      {"letter", 0, 0, false},
      {"shifted letter", 0, platform::kShiftModifier, false},
      {"Return", 36, 0, true},
      {"Escape", 53, 0, true},
      {"keypad Enter", 76, 0, true},
      {"Control", 8, platform::kControlModifier, true},
      {"Option", 123, platform::kOptionModifier, true},
      {"Command", 9, platform::kCommandModifier, true},
  };
  for (const Row& row : rows) {
    for (const bool typing_open : {true, false}) {
      auto tap = tap_of_three_displays();
      tap->frames_for_keys = !typing_open;
      post_key_event(*tap, Clock::now(), KeyDown{row.key_code, row.flags, "a", "a"});
      const auto events = posted(*tap);
      ASSERT_EQ(events.size(), 1u) << row.name;
      const std::vector<std::uint32_t> expected =
          row.carries || !typing_open ? std::vector<std::uint32_t>{1, 2} : std::vector<std::uint32_t>{};
      EXPECT_EQ(displays_of(events[0]), expected) << row.name << (typing_open ? " while typing" : "");
    }
  }
}

TEST(EventTap, NothingIsPostedWhilePausedOrAfterTheStopClosedTheWay) {
  auto tap = tap_of_three_displays();
  tap->paused = true;
  post_pointer_down(*tap, Clock::now(), Clock::now(), false, 1, 10, 10);
  post_pointer_up(*tap, Clock::now(), 10, 10);
  post_key_event(*tap, Clock::now(), KeyDown{0, 0, "a", "a"});
  EXPECT_TRUE(posted(*tap).empty());

  tap->paused = false;
  auto channel = *tap->event_sender.lock();
  tap->event_sender.lock()->reset();
  post_pointer_down(*tap, Clock::now(), Clock::now(), false, 1, 10, 10);
  post_key_event(*tap, Clock::now(), KeyDown{36, 0, {}, "\r"});
  EXPECT_FALSE(channel->pop_until(std::chrono::steady_clock::now())) << "dropped, pictures and all";
}

// The tap thread over a scripted keyboard and mouse, until the test has seen what it wants.
struct RunningTap {
  std::shared_ptr<platform::fake::FakeKeyEvents> keys = std::make_shared<platform::fake::FakeKeyEvents>();
  std::shared_ptr<platform::fake::FakePointer> pointer = std::make_shared<platform::fake::FakePointer>();
  std::shared_ptr<TapShared> tap = tap_of_three_displays();
  std::shared_ptr<TapChannel> channel = *tap->event_sender.lock();
  SpawnedTap spawned;

  void start() {
    auto services = std::make_shared<SopServices>();
    services->input = keys;
    services->pointer = pointer;
    tap->typing = true;
    spawned = spawn_sop_event_tap(tap, services);
  }
  ~RunningTap() {
    spawned.thread.request_stop();
    if (spawned.thread.joinable()) spawned.thread.join();
  }
  std::optional<TapEvent> next(std::chrono::milliseconds wait = 2s) {
    return channel->pop_until(std::chrono::steady_clock::now() + wait);
  }
};

platform::KeyPress key(std::uint16_t code, std::string text) {
  platform::KeyPress press;
  press.key_code = code;
  press.typed = text;
  press.plain = text;
  return press;
}

TEST(EventTap, RepeatsAndSecretTypingAreNeverPosted) {
  RunningTap running;
  running.start();
  ASSERT_TRUE(running.spawned.keys_captured);
  platform::KeyPress repeat = key(0, "a");
  repeat.is_repeat = true;
  platform::KeyPress grabbed = key(1, "s");
  grabbed.is_secure_input = true;
  ASSERT_TRUE(running.keys->press(key(0, "a")));
  ASSERT_TRUE(running.keys->press(repeat));
  ASSERT_TRUE(running.keys->press(grabbed));
  running.keys->set_focused_field(platform::FocusedField::Password);
  ASSERT_TRUE(running.keys->press(key(2, "d")));
  running.keys->set_focused_field(platform::FocusedField::Unknown);
  ASSERT_TRUE(running.keys->press(key(3, "f")));
  std::vector<std::uint16_t> codes;
  while (auto event = running.next(100ms)) codes.push_back(std::get<KeyDown>(event->input).key_code);
  EXPECT_EQ(codes, (std::vector<std::uint16_t>{0, 3})) << "a held key once; a grabbed keyboard or a password field never";
}

TEST(EventTap, ADoubleClickIsTwoCountedPressesEachWithItsRelease) {
  RunningTap running;
  running.start();
  const auto now = std::chrono::steady_clock::now();
  for (const std::uint32_t count : {1u, 2u}) {
    ASSERT_TRUE(running.keys->click({now, platform::MouseButton::Left, true, {50, 50}, count}));
    ASSERT_TRUE(running.keys->click({now, platform::MouseButton::Left, false, {50, 50}, 0}));
  }
  std::vector<std::string> seen;
  while (auto event = running.next(100ms)) {
    if (const auto* down = std::get_if<PointerDown>(&event->input)) {
      seen.push_back("down " + std::to_string(down->click_count));
    } else {
      seen.push_back("up");
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"down 1", "up", "down 2", "up"}));
}

TEST(EventTap, WithoutButtonEventsTheButtonsArePolledWithoutClickCounts) {
  RunningTap running;
  running.keys->set_can_listen(false);
  running.keys->set_can_listen_buttons(false);
  running.pointer->move_to(platform::Point{820, 20});
  running.start();
  EXPECT_FALSE(running.spawned.keys_captured);
  running.pointer->hold({.is_left_down = false, .is_right_down = true});
  auto down = running.next();
  ASSERT_TRUE(down);
  const auto* press = std::get_if<PointerDown>(&down->input);
  ASSERT_TRUE(press);
  EXPECT_TRUE(press->right);
  EXPECT_EQ(press->click_count, 0u);
  EXPECT_EQ(displays_of(*down), std::vector<std::uint32_t>{2});
  running.pointer->hold({});
  auto up = running.next();
  ASSERT_TRUE(up);
  EXPECT_TRUE(std::holds_alternative<PointerUp>(up->input));

  running.tap->paused = true;
  running.pointer->hold({.is_left_down = true, .is_right_down = false});
  ASSERT_TRUE(running.pointer->wait_for_reads(running.pointer->reads() + 5, 2s)) << "the buttons are still polled";
  running.pointer->hold({});
  ASSERT_TRUE(running.pointer->wait_for_reads(running.pointer->reads() + 5, 2s));
  EXPECT_FALSE(running.next(50ms)) << "a paused capture polls nothing into steps";
}

}  // namespace
}  // namespace vantorix::sop
