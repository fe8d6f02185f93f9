/*
 * Checks where the recorder bar, the countdown and the teleprompter are placed, and how the bar's
 * place is remembered. Commands run through a real dispatcher and window registry; the host log
 * turns each window change into a JSON line, which the tests shorten to "op label x,y
 * width×height" and compare in order. The bar is stored per display by its bottom centre, relative
 * to that display, so its top-left corner changes with its size. Saving after a drag is delayed,
 * so those tests wait on a condition variable that the store's write function signals. Fake
 * screens and a fake pointer fix the layout each test computes with.
 */
#include "app/windows/recorder_window.h"

#include "app/commands/recorder_window_commands.h"
#include "app/dispatch/dispatcher.h"
#include "app/host/host_log.h"
#include "app/shortcuts/application_shortcut_targets.h"
#include "app/startup/application.h"
#include "common/json/json.h"
#include "platform/fake/fake_pointer.h"
#include "platform/fake/fake_screen_capture.h"
#include "recording/capture_services.h"
#include "settings/capture_prefs_store.h"
#include "support/recorded_frames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::app {
namespace {

namespace json = common::json;
using namespace std::chrono_literals;

// The host log's lines, as the headless host writes them.
class RecordedLines final : public platform::PrivateLineFile {
 public:
  void write_line(std::string_view line) override {
    // Guards the list for both writing and reading, so a change logged on another thread cannot
    // disturb a test that is taking the lines.
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
  }
  // Each line as "op label x,y width×height" (the place and size the line carries), taken away.
  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> summaries;
    for (const auto& line : lines_) {
      auto value = *json::parse(line);
      // Formats a number without its padding: 546 becomes "546.000000", then "546." and finally
      // "546", while 1600.4 keeps its fraction. The zeros stop at the point, so 100 does not
      // shrink to 1. A missing or null value gives "-", as for a window without a place.
      const auto number = [&](std::string_view key) {
        const json::Value* found = value.find(key);
        if (found == nullptr || found->is_null()) return std::string("-");
        std::string text = std::to_string(*found->to_f64());
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
      };
      summaries.push_back(value.find("op")->as_string() + " " + value.find("label")->as_string() + " " + number("x") +
                          "," + number("y") + " " + number("width") + "x" + number("height"));
    }
    // Emptied under the same lock as the reading, so no line is lost or reported twice between the
    // two.
    lines_.clear();
    return summaries;
  }
  // The whole last line of `op`.
  json::Value last(std::string_view op) {
    // Searches from the newest line back and leaves the list as it is, so call this before take(),
    // which empties it. The result is a null value when no such line exists, and callers check for
    // that before reading fields.
    std::lock_guard lock(mutex_);
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
      auto value = *json::parse(*it);
      if (value.find("op")->as_string() == op) return value;
    }
    return {};
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

struct LogHost final : Host {
  explicit LogHost(std::shared_ptr<RecordedLines> lines) : log(lines) {}
  void window_changed(std::string_view op, const WindowRecord& window) override { log.window(op, window); }
  std::optional<MonitorInfo> primary_monitor() const override { return std::nullopt; }
  void exiting() override {}
  HostLog log;
};

// Counts the writes of capture-prefs.json and keeps the last one.
struct PrefsWrites {
  // Guards count and last, which the store may change from another thread while a test waits.
  std::mutex mutex;
  std::condition_variable written;
  int count = 0;
  settings::CapturePrefs last;
};

platform::DisplayInfo display(std::uint32_t id, platform::Rect bounds) { return {id, bounds, 1.0, false}; }

class RecorderWindow : public ::testing::Test {
 protected:
  RecorderWindow() {
    events_.attach("main", main_events_);
    capture_->set_layout({{display(1, {0, 0, 1440, 900})}, 1});
    pointer_->move_to(platform::Point{700, 400});
    states_.manage(recording::CaptureServices{capture_, pointer_});
    settings::CapturePrefsStoreOptions options;
    // Captures the shared pointer by value, so the counters live as long as the store can still
    // write. Count and value change under one lock before the signal, so a woken test sees both
    // together.
    options.write = [writes = writes_](const std::filesystem::path&, const settings::CapturePrefs& prefs) {
      std::lock_guard lock(writes->mutex);
      ++writes->count;
      writes->last = prefs;
      writes->written.notify_all();
      return common::Result<void>{};
    };
    states_.manage(settings::CapturePrefsStore("capture-prefs.json", std::nullopt, options));
  }

  // Stores a bottom centre relative to the display whose id is the key, not a window corner. The
  // lock ends with the function, so the command that follows can take the store itself.
  void remember(std::string key, double x, double y) {
    auto store = states_.find<settings::CapturePrefsStore>()->lock();
    ASSERT_TRUE(store->change_and_write([&](settings::CapturePrefs& prefs) {
      prefs.bar_positions[key] = {x, y};
      return common::Result<void>{};
    }));
  }

  std::string call(std::string name, std::string arguments) {
    std::string answer = "<no reply>";
    // The responder refers to the local answer, so the reply has to arrive during dispatch. If
    // none does, "<no reply>" is returned and the comparison fails with a readable text.
    dispatcher_.dispatch(CommandRequest{std::move(name), "recorder", *json::parse(arguments), {}},
                         Responder([&](Reply reply) {
                           if (auto* value = std::get_if<JsonReply>(&reply)) answer = value->text;
                           if (auto* failure = std::get_if<FailureReply>(&reply)) answer = "!" + failure->text;
                         }));
    return answer;
  }

  // True once the store wrote `count` times in all; false after a generous deadline.
  bool wait_for_writes(int count) {
    std::unique_lock lock(writes_->mutex);
    // Returns as soon as the count is reached, or with the condition's last value at the deadline.
    // More writes than asked for also pass, so tests that need an exact number check writes()
    // afterwards.
    return writes_->written.wait_for(lock, 10s, [&] { return writes_->count >= count; });
  }
  int writes() {
    std::lock_guard lock(writes_->mutex);
    return writes_->count;
  }

  // The fakes are declared before the state registry that shares them, and the windows,
  // application and dispatcher come after the members named in their initialisers, since members
  // are built in declaration order.
  std::shared_ptr<platform::fake::FakeScreenCapture> capture_ = std::make_shared<platform::fake::FakeScreenCapture>();
  std::shared_ptr<platform::fake::FakePointer> pointer_ = std::make_shared<platform::fake::FakePointer>();
  std::shared_ptr<PrefsWrites> writes_ = std::make_shared<PrefsWrites>();
  std::shared_ptr<RecordedLines> lines_ = std::make_shared<RecordedLines>();
  StateRegistry states_;
  Runtime runtime_{Runtime::Sizes{1, 1}};
  LogHost host_{lines_};
  web_shell::WindowTokens tokens_;
  web_shell::EventHub events_;
  web_shell::AssetScope folders_;
  Windows windows_{host_, tokens_, 0};
  Application app_{states_, runtime_, windows_, events_, folders_};
  CommandTable table_{commands::recorder_window_commands()};
  Dispatcher dispatcher_{table_, app_, states_, runtime_};
  std::shared_ptr<test_support::RecordedFrames> main_events_ = std::make_shared<test_support::RecordedFrames>();
};

TEST_F(RecorderWindow, IsBuiltFloatingAndPlacedWhereItWasLeftOnTheDisplayInUse) {
  struct Case {
    const char* name;
    std::vector<platform::DisplayInfo> displays;
    platform::Point pointer;
    std::vector<std::pair<std::string, settings::BarPosition>> remembered;
    std::string placed;
  };
  // The bar is 392x368. By default x = (1440 - 392) / 2 = 524 and y = 900 - 90 - 368 = 442. A
  // remembered 300,500 gives 300 - 196 = 104 and 500 - 368 = 132. On the 1024x600 display,
  // 1400,880 would give 1204,512 and is cut to 632,232, the last place where the bar fits. On
  // display 7 the offset 1440,-100 is added: 960,400 becomes 2204,-68.
  const std::vector<Case> cases = {
      {"default: centred, 90 points above the bottom",
       {display(1, {0, 0, 1440, 900})},
       {10, 10},
       {},
       "move recorder 524,442 392x368"},
      {"remembered", {display(1, {0, 0, 1440, 900})}, {10, 10}, {{"1", {300, 500}}}, "move recorder 104,132 392x368"},
      {"remembered off a smaller display: clamped",
       {display(1, {0, 0, 1024, 600})},
       {10, 10},
       {{"1", {1400, 880}}},
       "move recorder 632,232 392x368"},
      {"second display under the pointer, no place there",
       {display(1, {0, 0, 1440, 900}), display(7, {1440, -100, 1920, 1080})},
       {2000, 300},
       {{"1", {300, 500}}},
       "move recorder 2204,522 392x368"},
      {"second display with its own place",
       {display(1, {0, 0, 1440, 900}), display(7, {1440, -100, 1920, 1080})},
       {2000, 300},
       {{"1", {300, 500}}, {"7", {960, 400}}},
       "move recorder 2204,-68 392x368"},
      {"bar larger than the display: top-left on its edge",
       {display(1, {0, 0, 300, 200})},
       {10, 10},
       {},
       "move recorder 0,0 392x368"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    capture_->set_layout({c.displays, 1});
    pointer_->move_to(c.pointer);
    for (const auto& [key, position] : c.remembered) remember(key, position.x, position.y);
    // Building a bar that already exists does nothing, so the one from the previous case has to go
    // first.
    if (windows_.exists(kRecorderWindow)) {
      ASSERT_TRUE(windows_.destroy(kRecorderWindow));
    }
    lines_->take();
    ASSERT_TRUE(create_recorder_window(app_));
    const auto lines = lines_->take();
    // A build logs two changes, the creation and then the move to the computed place. Only the
    // second carries the place under test.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], c.placed);
    auto store = states_.find<settings::CapturePrefsStore>()->lock();
    // Clears the remembered places, so a case that expects the default is not given a place from
    // the one before.
    ASSERT_TRUE(store->change_and_write([](settings::CapturePrefs& prefs) {
      prefs.bar_positions.clear();
      return common::Result<void>{};
    }));
  }
  ASSERT_TRUE(windows_.destroy(kRecorderWindow));
  ASSERT_TRUE(create_recorder_window(app_));
  // Window flags are missing from the shortened lines, so they are read from the full line of the
  // last creation.
  const json::Value line = lines_->last("create");
  ASSERT_FALSE(line.is_null());
  EXPECT_EQ(line.find("title")->as_string(), "Vantorix Recorder");
  EXPECT_NE(line.find("url")->as_string().find("#recorder"), std::string::npos);
  for (const char* on : {"visible", "transparent", "alwaysOnTop", "allWorkspaces", "focus"}) {
    EXPECT_TRUE(line.find(on)->as_bool()) << on;
  }
  for (const char* off : {"resizable", "decorations", "shadow", "ignoreMouse"}) {
    EXPECT_FALSE(line.find(off)->as_bool()) << off;
  }
  lines_->take();
  ASSERT_TRUE(create_recorder_window(app_));
  EXPECT_TRUE(lines_->take().empty()) << "a second build does nothing";
}

TEST_F(RecorderWindow, ShowRecorderPassesOnlyKnownModesAndLeavesAVisibleBarWhereItIs) {
  context::WindowConfig main;
  main.label = "main";
  main.visible = true;
  ASSERT_TRUE(windows_.create(main));
  ASSERT_TRUE(create_recorder_window(app_));
  // Puts the bar somewhere other than its default, so any move by show_recorder would be noticed.
  ASSERT_TRUE(windows_.set_position(kRecorderWindow, 10, 20));
  lines_->take();
  EXPECT_EQ(call("show_recorder", R"({"mode":"gif"})"), "null");
  // The bar is shown and focused before the main window is hidden. "hide main -,- 0x0" has no
  // place because the test created that window without one.
  EXPECT_EQ(lines_->take(), (std::vector<std::string>{"show recorder 10,20 392x368", "focus recorder 10,20 392x368",
                                                      "hide main -,- 0x0"}));
  // Modes are compared with their case: "Gif", an unknown mode and a missing one all succeed, but
  // the page receives null.
  EXPECT_EQ(call("show_recorder", R"({"mode":"Gif"})"), "null");
  EXPECT_EQ(call("show_recorder", R"({"mode":"film"})"), "null");
  EXPECT_EQ(call("show_recorder", R"({})"), "null");
  EXPECT_EQ(main_events_->received(),
            (std::vector<std::string>{R"({"event":"recorder-shown","id":1,"payload":{"mode":"gif"}})",
                                      R"({"event":"recorder-shown","id":2,"payload":{"mode":null}})",
                                      R"({"event":"recorder-shown","id":3,"payload":{"mode":null}})",
                                      R"({"event":"recorder-shown","id":4,"payload":{"mode":null}})"}));

  ASSERT_TRUE(windows_.hide(kRecorderWindow));
  lines_->take();
  EXPECT_EQ(call("show_recorder", R"({"mode":"studio"})"), "null");
  // The earlier 10,20 was set by the program and not by a drag, so it was not remembered, and the
  // bar returns to its default 524,442.
  EXPECT_EQ(lines_->take().front(), "move recorder 524,442 392x368") << "a hidden bar goes back to its place";
}

TEST_F(RecorderWindow, TheShortcutTargetsReachTheBar) {
  const ShortcutTargets targets = application_shortcut_targets(app_);
  // There are three answers: no value when the window does not exist, false when it is hidden and
  // true when it is visible. Callers must not treat the first two as the same.
  EXPECT_EQ(targets.is_recorder_visible(), std::nullopt) << "no bar yet";
  ASSERT_TRUE(targets.create_recorder_window());
  ASSERT_TRUE(targets.create_recorder_window()) << "a second build does nothing";
  EXPECT_EQ(targets.is_recorder_visible(), true);
  ASSERT_TRUE(windows_.hide(kRecorderWindow));
  EXPECT_EQ(targets.is_recorder_visible(), false);
  ASSERT_TRUE(targets.show_recorder_window("screenshot"));
  EXPECT_EQ(targets.is_recorder_visible(), true);
  // Opening the bar without a mode still sends the event, with null as the mode.
  ASSERT_TRUE(targets.open_recorder_bar());
  EXPECT_EQ(main_events_->received(),
            (std::vector<std::string>{R"({"event":"recorder-shown","id":1,"payload":{"mode":"screenshot"}})",
                                      R"({"event":"recorder-shown","id":2,"payload":{"mode":null}})"}));
}

TEST_F(RecorderWindow, ResizesKeepTheBottomCentreAndSizesAreChecked) {
  // Without a bar the command must fail, not create one.
  EXPECT_EQ(call("set_recorder_compact", R"({"compact":true})"), "!The recorder bar is missing");
  ASSERT_TRUE(create_recorder_window(app_));
  ASSERT_TRUE(windows_.set_position(kRecorderWindow, 500, 400));  // bottom centre 696,768
  lines_->take();
  struct Case {
    const char* arguments;
    std::string answer;
    std::vector<std::string> lines;
  };
  // The cases build on each other, and the bottom centre 696,768 stays fixed. For 300x72 the
  // corner is 696 - 150 = 546 and 768 - 72 = 696. 300.4x71.6 rounds to the same size, so nothing
  // happens. 10000x10 is limited to 1600x56, giving 696 - 800 = -104 and 768 - 56 = 712; the bar
  // may thus reach past the display's edge. A resize line still shows the old corner, and the move
  // follows it.
  const std::vector<Case> cases = {
      {R"({"width":300,"height":72})", "null", {"resize recorder 500,400 300x72", "move recorder 546,696 300x72"}},
      {R"({"width":300.4,"height":71.6})", "null", {}},
      {R"({"width":10000,"height":10})", "null", {"resize recorder 546,696 1600x56", "move recorder -104,712 1600x56"}},
      {R"({"width":"wide","height":10})",
       "!invalid args `width` for command `set_recorder_size`: invalid type: string \"wide\", expected f64",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(call("set_recorder_size", c.arguments), c.answer);
    EXPECT_EQ(lines_->take(), c.lines);
  }
  // Returning to full size brings back the exact starting corner 500,400, so the steps before it
  // have added up no drift.
  EXPECT_EQ(call("set_recorder_compact", R"({"compact":false})"), "null");
  EXPECT_EQ(lines_->take(),
            (std::vector<std::string>{"resize recorder -104,712 392x368", "move recorder 500,400 392x368"}));
  EXPECT_EQ(call("set_recorder_compact", R"({"compact":true})"), "null");
  EXPECT_EQ(lines_->take().front(), "resize recorder 500,400 300x72");
}

TEST_F(RecorderWindow, ADragIsWrittenOnceWithItsLastPlaceAndAnUnchangedPlaceNotAtAll) {
  capture_->set_layout({{display(1, {0, 0, 1440, 900}), display(7, {1440, 0, 1920, 1080})}, 1});
  ASSERT_TRUE(create_recorder_window(app_));
  // Counts from here, so that writes made while building the bar cannot affect the result.
  const int before = writes();
  windows_.moved(kRecorderWindow, 100, 100);
  windows_.moved(kRecorderWindow, 1500, 200);
  // The corner 1600.4,300.5 gives the bottom centre 1796.4,668.5. Display 7 starts at 1440,0, so
  // 356.4,668.5 is stored, rounded to 356,669.
  windows_.moved(kRecorderWindow, 1600.4, 300.5);
  ASSERT_TRUE(wait_for_writes(before + 1));
  EXPECT_EQ(writes(), before + 1) << "one write for the whole drag";
  {
    std::lock_guard lock(writes_->mutex);
    EXPECT_EQ(writes_->last.bar_positions.at("7"), (settings::BarPosition{356, 669})) << "the place it rested at";
  }
  // The same rounded place, and a bar dragged off every display: remembered by the nearest one.
  windows_.moved(kRecorderWindow, 1600.2, 300.7);
  // The corner gives the bottom centre -500 + 196 = -304 and -700 + 368 = -332, outside both
  // displays. Display 1 is the nearest, and the place is stored relative to it without clamping;
  // clamping happens when the bar is placed.
  windows_.moved(kRecorderWindow, -500, -700);
  ASSERT_TRUE(wait_for_writes(before + 2));
  {
    std::lock_guard lock(writes_->mutex);
    EXPECT_EQ(writes_->last.bar_positions.at("1"), (settings::BarPosition{-304, -332}));
    EXPECT_EQ(writes_->last.bar_positions.at("7"), (settings::BarPosition{356, 669}));
  }
  // Repeats the remembered place, which needs no write. The later move to 20,20 comes while the
  // bar is hidden and must not be remembered either.
  windows_.moved(kRecorderWindow, -500, -700);
  ASSERT_TRUE(windows_.hide(kRecorderWindow));
  windows_.moved(kRecorderWindow, 20, 20);
  // A write would come within the store's delay; twice that passes with none.
  std::unique_lock lock(writes_->mutex);
  // Here the timeout is the success: the wait returns false if no further write arrives within it.
  EXPECT_FALSE(writes_->written.wait_for(lock, 1500ms, [&] { return writes_->count > before + 2; }));
}

TEST_F(RecorderWindow, CountdownIsCentredOnItsSourceAndTakesNoClicks) {
  capture_->set_layout({{display(1, {0, 0, 1440, 900}), display(7, {1440, -200, 1920, 1080})}, 1});
  pointer_->move_to(platform::Point{2000, 0});
  struct Case {
    const char* arguments;
    std::string created;
  };
  // The countdown is 260x260, centred on its source. Display 1 gives (1440 - 260) / 2 = 590 and
  // (900 - 260) / 2 = 320. The area's centre is 1440 + 100 + 200 = 1740 and -200 + 50 + 150 = 0,
  // so the corner is 1610,-130. A window source or none falls back to the display under the
  // pointer, display 7, with 2270,210.
  const std::vector<Case> cases = {
      {R"({"source":{"kind":"display","displayId":1},"seconds":3})", "create countdown 590,320 260x260"},
      {R"({"source":{"kind":"area","displayId":7,"x":100,"y":50,"width":400,"height":300},"seconds":3})",
       "create countdown 1610,-130 260x260"},
      {R"({"source":{"kind":"window","windowId":12},"seconds":3})", "create countdown 2270,210 260x260"},
      {R"({"source":null,"seconds":3})", "create countdown 2270,210 260x260"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(call("show_countdown", c.arguments), "null");
    auto lines = lines_->take();
    // From the second case on, the previous countdown is destroyed first. That line is dropped so
    // all cases compare alike.
    if (!lines.empty() && lines.front().starts_with("destroy")) lines.erase(lines.begin());
    // Character 17 is where the place begins after "create countdown ", so the mouse setting must
    // be logged at that same place.
    EXPECT_EQ(lines, (std::vector<std::string>{c.created, "ignore-mouse countdown " + c.created.substr(17)}));
  }
  EXPECT_EQ(call("show_countdown", R"({"source":null,"seconds":5})"), "null");
  // Read before take() below empties the lines.
  const json::Value line = lines_->last("ignore-mouse");
  ASSERT_FALSE(line.is_null());
  EXPECT_TRUE(line.find("ignoreMouse")->as_bool());
  EXPECT_FALSE(line.find("focus")->as_bool());
  EXPECT_NE(line.find("url")->as_string().find("#countdown?n=5"), std::string::npos);
  EXPECT_EQ(lines_->take().front(), "destroy countdown 2270,210 260x260") << "one countdown at a time";
  EXPECT_EQ(call("hide_countdown", "{}"), "null");
  // Hiding a countdown that is already gone succeeds quietly; the single "destroy" below proves
  // that the second call changed nothing.
  EXPECT_EQ(call("hide_countdown", "{}"), "null");
  EXPECT_EQ(lines_->take(), (std::vector<std::string>{"destroy countdown 2270,210 260x260"}));
  EXPECT_EQ(call("show_countdown", R"({"seconds":-1})"),
            "!invalid args `seconds` for command `show_countdown`: invalid value: integer `-1`, expected u32");
}

TEST_F(RecorderWindow, TeleprompterIsBuiltOnceNearTheTopOfTheMainDisplayThenShownAsItIs) {
  // The main display has id 1 but is listed second and starts at y 100, so neither its order in
  // the list nor a zero origin can be assumed.
  capture_->set_layout({{display(7, {1440, 0, 1920, 1080}), display(1, {0, 100, 1440, 900})}, 1});
  // Hiding before the window was ever built is not an error and must not build it.
  EXPECT_EQ(call("hide_teleprompter", "{}"), "null");
  EXPECT_EQ(call("show_teleprompter", R"({"focus":false})"), "null");
  const json::Value line = lines_->last("create");
  ASSERT_FALSE(line.is_null());
  // x = (1440 - 680) / 2 = 380, and y = 100 + 40 = 140, which is 40 points below the top of the
  // main display.
  EXPECT_EQ(lines_->take(), (std::vector<std::string>{"create teleprompter 380,140 680x360"}));
  EXPECT_FALSE(line.find("focus")->as_bool());
  EXPECT_TRUE(line.find("resizable")->as_bool());
  EXPECT_EQ(*line.find("minWidth")->to_f64(), 380);
  EXPECT_EQ(*line.find("minHeight")->to_f64(), 220);

  // Stands for a place the user chose. Hiding keeps the window, so showing it again must log no
  // creation and no move.
  ASSERT_TRUE(windows_.set_position("teleprompter", 5, 5));
  EXPECT_EQ(call("hide_teleprompter", "{}"), "null");
  lines_->take();
  EXPECT_EQ(call("show_teleprompter", R"({"focus":false})"), "null");
  EXPECT_EQ(lines_->take(), (std::vector<std::string>{"show teleprompter 5,5 680x360"}));
  // With focus requested, the window is shown first and then focused; without it, showing must not
  // take the focus from the window in use.
  EXPECT_EQ(call("show_teleprompter", R"({"focus":true})"), "null");
  EXPECT_EQ(lines_->take(),
            (std::vector<std::string>{"show teleprompter 5,5 680x360", "focus teleprompter 5,5 680x360"}));
}

}  // namespace
}  // namespace vantorix::app
