/*
 * Drives the area picker by command name and JSON arguments, and in one test through its
 * functions, then compares window changes, events sent to the main window and saved preferences
 * with exact texts. The fixture registers a fake screen layout and a fake pointer as shared state,
 * so a test sets its displays first and opens the picker afterwards. Confirming and cancelling
 * carry the label of the calling window, which decides whether they take effect. Window changes
 * pile up until they are taken, so tests throw away those of their own setup before the call they
 * check.
 */
#include "app/windows/area_picker_windows.h"

#include "app/commands/picker_commands.h"
#include "app/windows/window_operations.h"
#include "common/json/json.h"
#include "platform/fake/fake_pointer.h"
#include "platform/fake/fake_screen_capture.h"
#include "recording/capture_services.h"
#include "settings/capture_prefs_store.h"
#include "support/command_harness.h"
#include "support/recorded_frames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vantorix::app {
namespace {

namespace json = common::json;
using test_support::CommandHarness;

platform::DisplayInfo display(std::uint32_t id, platform::Rect bounds) { return {id, bounds, 1.0, false}; }

context::WindowConfig plain_window(std::string label) {
  context::WindowConfig config;
  config.label = std::move(label);
  // Copies from config.label because the parameter has already been moved from.
  config.fragment = config.label;
  config.visible = true;
  return config;
}

settings::AreaSelection area_of(std::uint32_t display_id, double x, double y, double width, double height) {
  settings::AreaSelection area;
  area.display_id = display_id;
  area.x = x;
  area.y = y;
  area.width = width;
  area.height = height;
  return area;
}

class AreaPickerWindows : public ::testing::Test {
 protected:
  AreaPickerWindows() : harness_(commands::picker_commands()) {
    harness_.events().attach("main", main_events_);
    // The second display sits right of the first and starts above it, at y -100, so a mix-up of
    // global and display-relative places shows in the numbers.
    capture_->set_layout({{display(1, {0, 0, 1512, 982}), display(2, {1512, -100, 1920, 1080})}, 1});
    // 700,400 lies on display 1, which makes it the display under the pointer for tests that leave
    // the pointer alone.
    pointer_->move_to(platform::Point{700, 400});
    harness_.states().manage(recording::CaptureServices{capture_, pointer_});
    settings::CapturePrefsStoreOptions options;
    // Takes the place of the file write: each set of preferences the store writes is appended
    // here, so an empty list proves that nothing was saved.
    options.write = [this](const std::filesystem::path&, const settings::CapturePrefs& prefs) {
      written_.push_back(prefs);
      return common::Result<void>{};
    };
    harness_.states().manage(settings::CapturePrefsStore("capture-prefs.json", std::nullopt, options));
    harness_.states().manage(recording::AreaPicker{});
  }

  // The label is that of the window the call pretends to come from. A failure comes back as its
  // text with "!" in front, so success and failure can be compared as plain strings.
  std::string call(std::string name, std::string arguments, std::string label = "recorder") {
    return CommandHarness::marked_text(harness_.call(std::move(name), arguments, std::move(label)));
  }

  // The area events that reached the main window, as "name payload".
  std::vector<std::string> area_events() {
    std::vector<std::string> seen;
    for (const auto& frame : main_events_->received()) {
      auto value = *json::parse(frame);
      const std::string name = value.find("event")->as_string();
      // Other events for the main window are dropped, so the exact comparisons depend on area
      // events alone.
      if (name.starts_with("area-")) seen.push_back(name + " " + json::to_compact(*value.find("payload")));
    }
    return seen;
  }

  // Returns a copy of the preferences. The lock lasts only for this statement, so a test can call
  // a command straight afterwards without holding the store.
  settings::CapturePrefs prefs() { return harness_.states().find<settings::CapturePrefsStore>()->lock()->snapshot(); }
  recording::AreaPicker& picker() { return *harness_.states().find<recording::AreaPicker>(); }

  // The picker windows the host was asked to create, with their addresses' fragments.
  std::vector<std::string> created_pickers() {
    std::vector<std::string> created;
    // Taking the changes empties the harness's list, so a second call reports just the pickers
    // created since the first.
    for (const auto& [op, record] : harness_.take_window_changes()) {
      if (op != "create" || !record.config.label.starts_with("area-picker-")) continue;
      const auto& c = record.config;
      // The place is dereferenced unchecked, so this relies on pickers being created with an
      // explicit x and y. The casts drop fractions, which is harmless for the whole-number
      // displays used here.
      created.push_back(c.label + " " + c.fragment + " @" + std::to_string(int(*c.x)) + "," +
                        std::to_string(int(*c.y)) + " " + std::to_string(int(c.width)) + "x" +
                        std::to_string(int(c.height)));
    }
    return created;
  }

  CommandHarness harness_;
  std::shared_ptr<platform::fake::FakeScreenCapture> capture_ = std::make_shared<platform::fake::FakeScreenCapture>();
  std::shared_ptr<platform::fake::FakePointer> pointer_ = std::make_shared<platform::fake::FakePointer>();
  std::shared_ptr<test_support::RecordedFrames> main_events_ = std::make_shared<test_support::RecordedFrames>();
  std::vector<settings::CapturePrefs> written_;
};

TEST_F(AreaPickerWindows, OpensOneFullScreenWindowPerDisplayAboveTheRaisedBar) {
  ASSERT_TRUE(harness_.windows().create(plain_window("recorder")));
  // Drops the creation of the recorder window, which would otherwise head the log below.
  harness_.take_window_changes();
  // The current area is relative to its display: 100,300 on display 2, which starts at 1512,-100,
  // must reach the picker as the global point 1612,200.
  EXPECT_EQ(call("open_area_picker", R"({"current":{"displayId":2,"x":100,"y":300,"width":800,"height":450},
                                         "purpose":"screenshot"})"),
            "null");
  // Both pickers get the full list of displays, one group per display with ";" between them, each
  // starting with id, x, y, width and height.
  const std::string displays = "&displays=1,0,0,1512,982,1;2,1512,-100,1920,1080,1";
  const std::string area = "&gx=1612&gy=200&gw=800&gh=450&purpose=screenshot";
  std::vector<std::string> log;
  for (const auto& [op, record] : harness_.take_window_changes()) {
    // The level is read for "level" changes only, as it is an optional that other changes may
    // leave unset.
    log.push_back(op + " " + record.config.label + (op == "level" ? " " + std::to_string(*record.level) : "") +
                  (record.is_simple_full_screen ? " full screen" : ""));
    if (op == "create") {
      EXPECT_EQ(record.config.title, "Select an area to record");
      EXPECT_TRUE(record.config.transparent && record.config.always_on_top && !record.config.decorations);
      EXPECT_FALSE(record.config.resizable || record.config.shadow);
      EXPECT_TRUE(record.config.visible && record.config.focus);
    }
  }
  // The order is part of the check: the recorder's second level change and its order-front come
  // after the last picker exists, so the bar is not left behind the new full-screen windows.
  EXPECT_EQ(log, (std::vector<std::string>{"level recorder 3", "create area-picker-1",
                                           "resize area-picker-1 full screen", "create area-picker-2",
                                           "resize area-picker-2 full screen", "level recorder 4",
                                           "order-front recorder"}));
  // Compares from "#" on, which leaves the address before the fragment out of the test.
  EXPECT_EQ(harness_.windows().url_of("area-picker-2")->substr(harness_.windows().url_of("area-picker-2")->find('#')),
            "#area-picker?display=2" + displays + area);
  EXPECT_FALSE(picker().is_text_capture());
}

TEST_F(AreaPickerWindows, TheRememberedAreaOfTheDisplayUnderThePointerOpensRestored) {
  {
    // The surrounding block releases the store's lock before the command below needs the store.
    auto store = harness_.states().find<settings::CapturePrefsStore>()->lock();
    ASSERT_TRUE(store->change_and_write([](settings::CapturePrefs& p) {
      settings::remember_display_area(p, area_of(1, 10, 20, 300, 200));
      return common::Result<void>{};
    }));
  }
  harness_.take_window_changes();
  // With no current area and "remembered" set, the area saved for display 1 is used, since the
  // pointer is there. Its global place equals its own, 10,20, because display 1 starts at 0,0, and
  // "restored=1" tells the page where the area came from.
  EXPECT_EQ(call("open_area_picker", R"({"current":null,"purpose":"record","remembered":true})"), "null");
  const auto created = created_pickers();
  ASSERT_EQ(created.size(), 2u);
  EXPECT_EQ(created[0],
            "area-picker-1 area-picker?display=1&displays=1,0,0,1512,982,1;2,1512,-100,1920,1080,1"
            "&gx=10&gy=20&gw=300&gh=200&restored=1 @0,0 1512x982");

  // The display of the remembered area is gone: no initial area at all.
  capture_->set_layout({{display(2, {1512, -100, 1920, 1080})}, 2});
  // The pointer still stands at 700,400, now outside the one display left. The picker opens all
  // the same, and its fragment has neither an area nor "restored".
  EXPECT_EQ(call("open_area_picker", R"({"current":null,"purpose":"record","remembered":true})"), "null");
  EXPECT_EQ(created_pickers(),
            (std::vector<std::string>{"area-picker-2 area-picker?display=2&displays=2,1512,-100,1920,1080,1 "
                                      "@1512,-100 1920x1080"}));
}

TEST_F(AreaPickerWindows, AConfirmedAreaIsClampedRememberedAndAnnounced) {
  ASSERT_EQ(call("open_area_picker", R"({"purpose":"record"})"), "null");
  // Breaks several limits at once: width 5 rises to 16, y -5 to 0 and pixelWidth 1 to 2, while
  // pixelHeight 20000 falls to 16384. x stays at 1900, since 1900 + 16 = 1916 still fits the
  // display's 1920.
  EXPECT_EQ(call("area_selected", R"({"x":1900,"y":-5,"width":5,"height":120,"pixelWidth":1,"pixelHeight":20000})",
                 "area-picker-2"),
            "null");
  EXPECT_EQ(area_events(),
            // Event payloads are JSON values, whose members go out by key.
            (std::vector<std::string>{R"(area-selected {"displayId":2,"height":120.0,"pixelHeight":16384,)"
                                      R"("pixelWidth":2,"width":16.0,"x":1900.0,"y":0.0})"}));
  // Areas are stored under the display id as text, and the display is also noted as the last one
  // used. The display comes from the calling picker's label, as the arguments name none.
  EXPECT_EQ(prefs().areas.at("2").x, 1900);
  EXPECT_EQ(prefs().last_area_display, 2u);
  EXPECT_FALSE(harness_.windows().exists("area-picker-1"));
  EXPECT_FALSE(harness_.windows().exists("area-picker-2"));
  // The pickers are gone: a second confirmation is refused like one from any other window.
  EXPECT_EQ(call("area_selected", R"({"x":1,"y":1,"width":100,"height":100})", "area-picker-2"), "!Not allowed");
}

TEST_F(AreaPickerWindows, OnlyAnOpenPickerMayConfirmOrCancel) {
  ASSERT_EQ(call("open_area_picker", R"({"purpose":"record"})"), "null");
  EXPECT_EQ(call("area_selected", R"({"x":1,"y":1,"width":100,"height":100})", "main"), "!Not allowed");
  // The right prefix is not enough: the label must belong to a picker that is open.
  EXPECT_EQ(call("area_selected", R"({"x":1,"y":1,"width":100,"height":100})", "area-picker-9"), "!Not allowed");
  // Unlike a confirmation, a cancel from another window is answered with success, but it closes
  // nothing and sends no event.
  EXPECT_EQ(call("close_area_picker", "{}", "main"), "null");
  EXPECT_TRUE(harness_.windows().exists("area-picker-1"));
  EXPECT_TRUE(area_events().empty());
  EXPECT_TRUE(written_.empty());
  // Bad arguments from a real picker are refused by field name. Only the first 18 characters are
  // compared, up to the space after the name, so the rest of the message may change.
  EXPECT_EQ(call("area_selected", R"({"x":"1","y":1,"width":100,"height":100})", "area-picker-1").substr(0, 18),
            "!invalid args `x` ");
  EXPECT_EQ(
      call("area_selected", R"({"x":1,"y":1,"width":100,"height":100,"pixelWidth":-4})", "area-picker-1").substr(0, 27),
      "!invalid args `pixelWidth` ");
}

TEST_F(AreaPickerWindows, CancellingFromAnyPickerClosesAllAndTellsOnce) {
  ASSERT_EQ(call("open_area_picker", R"({"purpose":"text"})"), "null");
  EXPECT_TRUE(picker().is_text_capture());
  // Opening again replaces the windows without a cancellation.
  ASSERT_EQ(call("open_area_picker", R"({"purpose":"text"})"), "null");
  EXPECT_TRUE(area_events().empty());
  // The cancel comes from the second picker, yet the first must close too. One event goes out for
  // the whole group, and the text purpose is reset so that it cannot leak into a later pick.
  EXPECT_EQ(call("close_area_picker", "{}", "area-picker-2"), "null");
  EXPECT_EQ(area_events(), (std::vector<std::string>{"area-cancelled null"}));
  EXPECT_FALSE(picker().is_text_capture());
  EXPECT_FALSE(harness_.windows().exists("area-picker-1"));
}

TEST_F(AreaPickerWindows, ATextCaptureKeepsItsAreaApartAndHandsItOn) {
  std::vector<settings::AreaSelection> handed;
  recording::AreaPicker& state = picker();
  // Calls the functions directly, because the receiver of a text area is a parameter of
  // apply_area_selection and the test wants to see what it is given.
  ASSERT_TRUE(open_area_picker_windows(harness_.application(), state, {std::nullopt, "text", false}));
  // Kept for comparison: a text area goes into its own preference and must leave the areas
  // remembered per display untouched.
  const auto before = prefs().areas;
  ASSERT_TRUE(apply_area_selection(harness_.application(), state, "area-picker-1",
                                   {20, 30, 200, 40, std::nullopt, std::nullopt},
                                   [&](Application&, const settings::AreaSelection& area) { handed.push_back(area); }));
  const settings::AreaSelection expected = area_of(1, 20, 30, 200, 40);
  EXPECT_EQ(handed, (std::vector<settings::AreaSelection>{expected}));
  EXPECT_EQ(prefs().text_area, expected);
  EXPECT_EQ(prefs().areas, before);
  EXPECT_TRUE(area_events().empty());
  EXPECT_FALSE(harness_.windows().exists("area-picker-1"));
}

TEST_F(AreaPickerWindows, NoDisplayMeansNoPicker) {
  // A display of width 0 does not count, so a layout holding nothing else is treated like one with
  // no display.
  capture_->set_layout({{display(1, {0, 0, 0, 900})}, 1});
  EXPECT_EQ(call("open_area_picker", R"({"purpose":"record"})"), "!No display found");
  EXPECT_TRUE(created_pickers().empty());
}

TEST_F(AreaPickerWindows, AWindowThatCannotBeMadeLeavesTheOthersOpen) {
  // Takes the label the second picker needs, so creating that picker fails after the first has
  // been opened.
  ASSERT_TRUE(harness_.windows().create(plain_window("area-picker-2")));
  ASSERT_TRUE(harness_.windows().create(plain_window("recorder")));
  harness_.take_window_changes();
  const std::string answer = call("open_area_picker", R"({"purpose":"record"})");
  // The command reports the failure with its cause although one picker did open, so a failed
  // answer does not mean that no picker is on screen.
  EXPECT_EQ(answer, "!Could not open the area picker: A window labelled area-picker-2 exists");
  EXPECT_TRUE(harness_.windows().exists("area-picker-1"));
  // The recorder bar must be back at its resting level after the failure, not stuck at the one
  // used while opening.
  EXPECT_EQ(harness_.windows().find_record("recorder")->level, kRestingRecorderBarLevel);
  // The one that opened can still confirm.
  EXPECT_EQ(call("area_selected", R"({"x":1,"y":1,"width":100,"height":100})", "area-picker-1"), "null");
}

}  // namespace
}  // namespace vantorix::app
