/*
 * Drives the screenshot editor's commands through a command harness with fake displays and dialogs
 * but real files in a temporary folder, then checks the answer text, the window changes and the
 * event frames that follow. The fixture writes one 2880 x 1800 picture and describes one display;
 * a test opens the editor through open() or sends raw image bytes with an x-path header. Taking
 * window changes empties their list, so a test drops those of its set-up before the step it
 * measures. Event frames are kept instead, so a later check sees the earlier frames as well.
 */
#include "app/windows/screenshot_editor_window.h"

#include "app/commands/screenshot_editor_commands.h"
#include "app/windows/capture_stack_window.h"
#include "common/json/json.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_pointer.h"
#include "platform/fake/fake_screen_capture.h"
#include "recording/capture_services.h"
#include "screenshots/screenshot_dir.h"
#include "screenshots/stack/capture_stack.h"
#include "settings/capture.h"
#include "support/command_harness.h"
#include "support/file_text.h"
#include "support/png_bytes.h"
#include "support/recorded_frames.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vantorix::app {
namespace {

namespace fs = std::filesystem;
namespace json = common::json;
using test_support::CommandHarness;

class ScreenshotEditorWindow : public ::testing::Test {
 protected:
  ScreenshotEditorWindow() {
    fs::create_directories(folder_);
    test_support::write_file_text(shot_, test_support::png_bytes(2880, 1800));
    // One display, id 1, with 1440 x 900 points at scale 2. The primary monitor set below is the
    // same screen in pixels: 2880 / 2 = 1440 and 1800 / 2 = 900.
    capture_->set_layout({{{1, {0, 0, 1440, 900}, 2.0, true}}, 1});
    harness_.states().manage(screenshots::ScreenshotDir{folder_});
    harness_.states().manage(recording::CaptureServices{
        .capture = capture_, .pointer = std::make_shared<platform::fake::FakePointer>(), .dialogs = dialogs_});
    harness_.set_primary_monitor(MonitorInfo{0, 0, 2880, 1800, 2.0});
    harness_.events().attach("capture-stack", stack_events_);
    harness_.events().attach("main", main_events_);
  }

  // Passes the path as a JSON argument and returns the command's answer as text: "null" on
  // success, or the error message with "!" in front.
  std::string open(const fs::path& path) {
    json::Value arguments = json::Value::object();
    arguments.set("path", path.string());
    return CommandHarness::marked_text(harness_.call("open_screenshot_editor", json::to_compact(arguments)));
  }

  // Gives the harness a floating stack window and drops the record of its creation, so the next
  // changes() starts with the editor. A failed ASSERT here leaves only this helper, not the
  // calling test.
  void open_stack() {
    context::WindowConfig stack;
    stack.label = kCaptureStackWindow;
    stack.fragment = "capture-stack";
    stack.always_on_top = true;
    ASSERT_TRUE(harness_.windows().create(stack));
    harness_.take_window_changes();
  }

  // Each change as "op label", with "always-on-top" followed by the flag it set.
  std::vector<std::string> changes() {
    std::vector<std::string> shown;
    for (const auto& [op, record] : harness_.take_window_changes()) {
      std::string line = op + " " + record.config.label;
      if (op == "always-on-top") line += record.config.always_on_top ? " true" : " false";
      shown.push_back(line);
    }
    return shown;
  }

  // Declaration order matters: folder_ is built from root_ and shot_ from folder_. canonical()
  // needs the root to exist and resolves symbolic links in it.
  test_support::TemporaryFolder root_;
  const fs::path folder_ = fs::canonical(root_.path()) / "Screenshots";
  const fs::path shot_ = folder_ / "Team board #1.png";
  std::shared_ptr<platform::fake::FakeScreenCapture> capture_ = std::make_shared<platform::fake::FakeScreenCapture>();
  std::shared_ptr<platform::fake::FakeDialogs> dialogs_ = std::make_shared<platform::fake::FakeDialogs>();
  std::shared_ptr<test_support::RecordedFrames> stack_events_ = std::make_shared<test_support::RecordedFrames>();
  std::shared_ptr<test_support::RecordedFrames> main_events_ = std::make_shared<test_support::RecordedFrames>();
  CommandHarness harness_{commands::screenshot_editor_commands()};
};

TEST_F(ScreenshotEditorWindow, OpensSizedForThePictureWithItsPathFormEncoded) {
  ASSERT_EQ(open(shot_), "null");
  const auto made = harness_.take_window_changes();
  ASSERT_EQ(made.size(), 1u);
  const WindowRecord& window = made[0].second;
  EXPECT_EQ(made[0].first, "create");
  EXPECT_EQ(window.config.label, "screenshot-editor");
  EXPECT_EQ(window.config.title, "Annotate Screenshot");
  // The fragment starts at the first '#', so the one in the file name must arrive as %23. The
  // path's slashes become %2F and its spaces '+'.
  const std::string fragment = window.url.substr(window.url.find('#'));
  EXPECT_TRUE(fragment.starts_with("#screenshot-editor?path=%2F")) << fragment;
  EXPECT_TRUE(fragment.ends_with("%2FScreenshots%2FTeam+board+%231.png")) << fragment;
  // At scale 2 the picture is 1440 x 900 points, as large as the display, so the display limits
  // the window: 1296 is 90% of 1440 and 792 is 88% of 900.
  EXPECT_DOUBLE_EQ(window.config.width, 1296);
  EXPECT_DOUBLE_EQ(window.config.height, 792);
  EXPECT_EQ(window.config.min_width, 860);
  EXPECT_EQ(window.config.min_height, 560);
  EXPECT_EQ(window.config.x, (1440 - 1296) / 2.0);
  EXPECT_EQ(window.config.y, (900 - 792) / 2.0);
  EXPECT_TRUE(window.config.visible);
  EXPECT_TRUE(window.config.title_bar_overlay);
  EXPECT_EQ(window.config.window_buttons, (context::WindowButtonsOffset{18, 24}));
}

TEST_F(ScreenshotEditorWindow, KeepsOneEditorAndTheStackBelowItWhileItIsOpen) {
  open_stack();
  const fs::path other = folder_ / "Other.png";
  test_support::write_file_text(other, test_support::png_bytes(400, 300));
  ASSERT_EQ(open(shot_), "null");
  EXPECT_EQ(changes(), (std::vector<std::string>{"create screenshot-editor", "always-on-top capture-stack false"}));
  // Opening another replaces the window without asking it; its going puts the stack on top a moment.
  ASSERT_EQ(open(other), "null");
  // The old editor's destruction is fully handled before the new one is created, so the stack is
  // raised and then lowered again. The reverse order would leave the stack floating over the new
  // editor.
  EXPECT_EQ(changes(), (std::vector<std::string>{"destroy screenshot-editor", "always-on-top capture-stack true",
                                                 "order-front capture-stack", "create screenshot-editor",
                                                 "always-on-top capture-stack false"}));
  EXPECT_TRUE(harness_.windows().find_record("screenshot-editor")->url.ends_with("Other.png"));
  // However the editor goes (the user, its page, the application), the stack floats again.
  ASSERT_TRUE(harness_.windows().destroy(kScreenshotEditorWindow));
  EXPECT_EQ(changes(), (std::vector<std::string>{"destroy screenshot-editor", "always-on-top capture-stack true",
                                                 "order-front capture-stack"}));
  ASSERT_TRUE(harness_.windows().destroy(kCaptureStackWindow));
  changes();
  ASSERT_EQ(open(shot_), "null");
  EXPECT_EQ(changes(), (std::vector<std::string>{"create screenshot-editor"}));
}

TEST_F(ScreenshotEditorWindow, IsSizedForTheOriginalOrAnAssumedPictureAndNeverHalfBuilt) {
  struct Case {
    const char* name;
    std::string picture;   // the screenshot's bytes
    std::string original;  // empty: none
    std::string answer;
    double width, height;  // of the window; 0 when none is built
  };
  // By the arithmetic noted below, which adds 96 to the width and 220 to the height, the 100 x 100
  // file alone would give 196 x 320 before limits. Reaching 1296 x 792 therefore shows that the
  // 2880 x 1800 original was measured.
  const Case cases[] = {
      {"the original decides", test_support::png_bytes(100, 100), test_support::png_bytes(2880, 1800), "null", 1296,
       792},
      // 1280 x 800 at scale 1 on a display of 1440 x 900 points: 1376 x 1020, limited to 1296 x 792.
      {"an unreadable header counts as 1280 x 800", "not a png", "", "null", 1296, 792},
  };
  harness_.set_primary_monitor(MonitorInfo{0, 0, 1440, 900, 1.0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::write_file_text(shot_, c.picture);
    const fs::path original = folder_ / "Team board #1.original.png";
    // Removed on each pass, or the first case's original would decide the second case's size as
    // well. Removing a file that is absent is no error.
    fs::remove(original);
    if (!c.original.empty()) test_support::write_file_text(original, c.original);
    harness_.take_window_changes();
    ASSERT_EQ(open(shot_), c.answer);
    const WindowRecord* window = harness_.windows().find_record(kScreenshotEditorWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_DOUBLE_EQ(window->config.width, c.width);
    EXPECT_DOUBLE_EQ(window->config.height, c.height);
  }
  ASSERT_TRUE(harness_.windows().destroy(kScreenshotEditorWindow));
  harness_.take_window_changes();
  // A picture that cannot be read at all: a file error, no window.
  fs::remove(shot_);
  // A directory under the screenshot's name exists as a path but cannot be read as a picture,
  // which sets this error apart from the one for a missing file.
  fs::create_directory(shot_);
  EXPECT_TRUE(open(shot_).starts_with("!File error: ")) << open(shot_);
  // This path lies outside the folder as well as being absent; the answer shows that existence is
  // tested before the folder.
  EXPECT_EQ(open(root_.path() / "elsewhere.png"), "!That screenshot no longer exists");
  EXPECT_TRUE(changes().empty());
}

TEST_F(ScreenshotEditorWindow, AnEditIsToldToTheCaptureStackWindowOnly) {
  const std::string edited = test_support::png_bytes(640, 400);
  // The leading slash is sent as %2F, so the command has to decode the header: the reply below
  // holds the plain path.
  const auto reply = harness_.call_raw("write_screenshot_edit", {{"x-path", "%2F" + shot_.string().substr(1)}}, edited,
                                       "screenshot-editor");
  // The keys in the record's order.
  const std::string expected =
      R"({"path":")" + shot_.string() + R"(","fileName":"Team board #1.png","width":640,"height":400})";
  ASSERT_EQ(CommandHarness::marked_text(reply), expected);
  const auto frames = stack_events_->received();
  ASSERT_EQ(frames.size(), 1u);
  const json::Value frame = *json::parse(frames[0]);
  EXPECT_EQ(frame.find("event")->as_string(), "screenshot-edited");
  EXPECT_EQ(*frame.find("payload"), *json::parse(expected));
  EXPECT_TRUE(main_events_->received().empty());
}

TEST_F(ScreenshotEditorWindow, AnEditResizesItsCardsAndRecentCapturesAndTellsTheStackOnlyForACard) {
  const fs::path data = fs::canonical(root_.path()) / "data";
  fs::create_directories(data);
  // No other test here manages a CaptureStack; in the test above the same command answers and
  // sends its event without one.
  harness_.states().manage(screenshots::CaptureStack::load(data));
  auto& stack = *harness_.states().find<screenshots::CaptureStack>();
  const fs::path other = folder_ / "Other.png";
  test_support::write_file_text(other, test_support::png_bytes(10, 10));
  const auto capture = [](std::string id, const fs::path& path) {
    settings::Capture made;
    made.id = std::move(id);
    made.path = path.string();
    made.title = "Shot";
    made.width = 2880;
    made.height = 1800;
    return made;
  };
  {
    // The handle is confined to the block so that the lock is released before edit() runs a
    // command that changes the same lists.
    auto fields = stack.guarded().lock();
    // Cards and recent captures are matched by path, not by id: "recent-only" shares its id with
    // no card and is still updated when its picture is edited.
    fields->cards.push_back({capture("card", shot_), false});
    fields->cards.push_back({capture("other-card", other), false});
    // The same picture through another spelling of its path is not the same capture.
    fields->recent = {capture("card", shot_), capture("recent-only", other),
                      capture("spelled", folder_ / "." / shot_.filename())};
  }
  const auto edit = [&](const fs::path& path, std::uint32_t side) {
    return CommandHarness::marked_text(harness_.call_raw("write_screenshot_edit", {{"x-path", path.string()}},
                                                         test_support::png_bytes(side, side), "screenshot-editor"));
  };
  ASSERT_FALSE(edit(shot_, 640).starts_with("!"));
  {
    auto fields = stack.guarded().lock();
    EXPECT_EQ(fields->cards[0].capture.width, 640u);
    EXPECT_EQ(fields->cards[1].capture.width, 2880u);
    EXPECT_EQ(fields->recent[0].height, 640u);
    EXPECT_EQ(fields->recent[2].height, 1800u);
  }
  const auto stored = settings::load_recent_captures(data);
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].width, 640u);
  const auto events = [&] {
    std::vector<std::string> names;
    for (const auto& frame : stack_events_->received()) names.push_back(json::parse(frame)->find("event")->as_string());
    return names;
  };
  EXPECT_EQ(events(), (std::vector<std::string>{"capture-stack-changed", "screenshot-edited"}));
  // Only a recent capture matches now that its card is gone: sizes and file, but no stack event.
  stack.guarded().lock()->cards.pop_back();
  ASSERT_FALSE(edit(other, 32).starts_with("!"));
  EXPECT_EQ(stack.guarded().lock()->recent[1].width, 32u);
  EXPECT_EQ(settings::load_recent_captures(data)[1].width, 32u);
  EXPECT_EQ(events(), (std::vector<std::string>{"capture-stack-changed", "screenshot-edited", "screenshot-edited"}));
  EXPECT_TRUE(main_events_->received().empty());
}

TEST_F(ScreenshotEditorWindow, RawBodiesNeedTheirHeadersAndAPathInTheFolder) {
  const std::string png = test_support::png_bytes(10, 10);
  struct Case {
    const char* name;
    std::string command;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string answer;
  };
  // In the second case the encoded NUL follows the real screenshot's full path, so a path cut off
  // at the NUL would reach an existing file; the answer shows that this does not happen.
  const Case cases[] = {
      {"no path", "write_screenshot_edit", {}, png, "!Missing x-path"},
      {"an encoded NUL in the path",
       "write_screenshot_edit",
       {{"x-path", shot_.string() + "%00.png"}},
       png,
       "!That screenshot no longer exists"},
      {"a path outside",
       "write_screenshot_edit",
       {{"x-path", (root_.path() / "x.png").string()}},
       png,
       "!Not a Vantorix screenshot"},
      {"an empty body", "write_screenshot_edit", {{"x-path", shot_.string()}}, "", "!The image is empty"},
      {"no format", "export_screenshot", {{"x-file-name", "a"}}, png, "!Missing x-format"},
      {"no name", "export_screenshot", {{"x-format", "png"}}, png, "!Missing x-file-name"},
      {"a JPEG claimed as PNG",
       "export_screenshot",
       {{"x-format", "png"}, {"x-file-name", "a"}, {"x-dialog", "0"}},
       std::string("ÿØÿà", 4),
       "!The exported image is not the chosen format"},
  };
  // The file outside the folder has to exist, since a missing one gets the "no longer exists"
  // answer before its folder is considered.
  test_support::write_file_text(root_.path() / "x.png", png);
  const std::string before = test_support::read_file_text(shot_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CommandHarness::marked_text(harness_.call_raw(c.command, c.headers, c.body, "screenshot-editor")),
              c.answer);
  }
  EXPECT_EQ(test_support::read_file_text(shot_), before);
  EXPECT_TRUE(stack_events_->received().empty());
  // A JSON body where bytes belong.
  const auto json_body = harness_.call("write_screenshot_edit", "{}", "screenshot-editor");
  EXPECT_EQ(CommandHarness::marked_text(json_body), "!Missing x-path");
}

}  // namespace
}  // namespace vantorix::app
