/*
 * Checks the shell commands for the camera preview, recorder and window picker, and the functions
 * that handle window events, recording masks and window levels. Commands go through the harness
 * and are judged by their answer, the resulting window record and the log of window operations;
 * window events are delivered straight to the application. Taking the log empties it, so tests
 * clear it after creating windows and then compare the exact sequence of operations. The close and
 * page-load tests for main share the busy flag of a managed ExportState, which decides whether
 * closing main hides it.
 */
#include "app/commands/shell_commands.h"
#include "app/startup/application.h"
#include "app/windows/companion_windows.h"
#include "app/windows/display_bounds.h"
#include "app/windows/recording_masks.h"
#include "app/windows/window_events.h"
#include "app/windows/window_operations.h"
#include "library/export/export_state.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_screen_capture.h"
#include "recording/capture_services.h"
#include "support/command_harness.h"
#include "support/recorded_frames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vantorix::app {
namespace {

using test_support::CommandHarness;
using Log = std::vector<std::string>;

class WindowCommands : public ::testing::Test {
 protected:
  WindowCommands() { harness_.events().attach("main", main_events_); }

  std::string call(std::string name, std::string arguments = "{}") {
    return CommandHarness::marked_text(harness_.call(std::move(name), arguments));
  }
  void create(std::string label, bool visible = true) {
    context::WindowConfig config;
    config.label = std::move(label);
    config.visible = visible;
    ASSERT_TRUE(harness_.windows().create(std::move(config)));
  }
  // The screen-capture service's main display.
  void set_main_display(platform::Rect bounds) {
    auto capture = std::make_shared<platform::fake::FakeScreenCapture>();
    capture->set_layout({{{7, bounds, 1.0, true}}, 7u});
    harness_.states().manage(recording::CaptureServices{capture, nullptr});
  }
  // An absent window fails the test but yields a blank static record, so the expression that reads
  // a field from the result does not follow a null pointer and the remaining checks still run.
  const WindowRecord& record(std::string_view label) {
    const WindowRecord* found = harness_.windows().find_record(label);
    EXPECT_NE(found, nullptr) << label;
    static const WindowRecord none;
    return found != nullptr ? *found : none;
  }

  CommandHarness harness_{commands::shell_commands()};
  std::shared_ptr<test_support::RecordedFrames> main_events_ = std::make_shared<test_support::RecordedFrames>();
};

TEST_F(WindowCommands, CameraPreviewSitsAtTheMainDisplaysLowerRight) {
  struct Case {
    const char* name;
    std::optional<platform::Rect> display;
    std::optional<MonitorInfo> monitor;
    double x, y;
  };
  // x is the display's left edge plus its width less 268, y its top edge plus its height less 440:
  // 1440 + 1920 - 268 = 3092 and 1080 - 440 = 640. A display of zero width is passed over for the
  // monitor, whose pixels are divided by its scale: 2880 / 2 - 268 = 1172. The fallback gives the
  // same place as a 1440 x 900 display at the origin.
  const Case cases[] = {
      {"main display at the origin", platform::Rect{0, 0, 1440, 900}, std::nullopt, 1172, 460},
      {"main display to the right", platform::Rect{1440, 0, 1920, 1080}, std::nullopt, 3092, 640},
      {"zero display, monitor at scale 2", platform::Rect{0, 0, 0, 900}, MonitorInfo{0, 0, 2880, 1800, 2.0}, 1172, 460},
      {"zero display, monitor at scale 1", platform::Rect{0, 0, 0, 0}, MonitorInfo{100, 50, 1280, 800, 1.0}, 1112, 410},
      {"neither: the fallback", std::nullopt, std::nullopt, 1172, 460},
  };
  for (const auto& c : cases) {
    // A fresh harness for each case, because an open preview is shown again rather than placed
    // anew.
    CommandHarness harness(commands::shell_commands());
    if (c.display) {
      auto capture = std::make_shared<platform::fake::FakeScreenCapture>();
      capture->set_layout({{{7, *c.display, 1.0, true}}, 7u});
      harness.states().manage(recording::CaptureServices{capture, nullptr});
    }
    harness.set_primary_monitor(c.monitor);
    EXPECT_EQ(CommandHarness::marked_text(harness.call("show_camera_preview", "{}")), "null") << c.name;
    const WindowRecord* preview = harness.windows().find_record("camera-preview");
    ASSERT_NE(preview, nullptr) << c.name;
    EXPECT_EQ(preview->config.x, c.x) << c.name;
    EXPECT_EQ(preview->config.y, c.y) << c.name;
  }
}

TEST_F(WindowCommands, CameraPreviewIsAClearUnfocusedFloatingSquareOnEveryWorkspace) {
  set_main_display({0, 0, 1440, 900});
  EXPECT_EQ(call("show_camera_preview", R"({"deviceId":null})"), "null");
  const auto& c = record("camera-preview").config;
  EXPECT_EQ(c.title, "Camera");
  EXPECT_EQ(c.fragment, "camera-preview?device=");
  EXPECT_EQ(c.width, 220);
  EXPECT_EQ(c.height, 220);
  EXPECT_TRUE(c.visible);
  EXPECT_FALSE(c.resizable);
  EXPECT_FALSE(c.decorations);
  EXPECT_TRUE(c.transparent);
  EXPECT_TRUE(c.always_on_top);
  EXPECT_FALSE(c.focus);
  EXPECT_TRUE(c.visible_on_all_workspaces);
  EXPECT_FALSE(c.shadow);
  EXPECT_TRUE(record("camera-preview").url.ends_with("#camera-preview?device="));
}

// The id is encoded by its UTF-8 bytes: a space becomes '+', "é" becomes %C3%A9, and '&', '#' and
// '=' are escaped so that they cannot end the value or split the fragment. '*', '-', '.' and '_'
// pass unchanged, while '~' becomes %7E.
TEST_F(WindowCommands, CameraDeviceIdsArriveFormEncoded) {
  const struct {
    const char* id_json;
    const char* fragment;
  } cases[] = {
      {R"("FaceTime HD")", "camera-preview?device=FaceTime+HD"},
      {R"("a&b#c=d")", "camera-preview?device=a%26b%23c%3Dd"},
      {R"("Caméra/1")", "camera-preview?device=Cam%C3%A9ra%2F1"},
      {R"("*-._~")", "camera-preview?device=*-._%7E"},
  };
  for (const auto& c : cases) {
    CommandHarness harness(commands::shell_commands());
    EXPECT_EQ(CommandHarness::marked_text(
                  harness.call("show_camera_preview", std::string(R"({"deviceId":)") + c.id_json + "}")),
              "null");
    EXPECT_EQ(harness.windows().find_record("camera-preview")->config.fragment, c.fragment) << c.id_json;
  }
}

TEST_F(WindowCommands, AnOpenCameraPreviewGetsTheNewDeviceByEventAndIsShownNotRemade) {
  EXPECT_EQ(call("show_camera_preview", R"({"deviceId":"cam-1"})"), "null");
  ASSERT_TRUE(harness_.windows().hide("camera-preview"));
  harness_.take_window_log();

  // The window keeps the fragment it was created with, so later devices reach the page by event
  // alone. Leaving deviceId out sends a null payload. The first call, which made the window, sent
  // no event: the ids start at 1 with "cam 2".
  EXPECT_EQ(call("show_camera_preview", R"({"deviceId":"cam 2"})"), "null");
  EXPECT_EQ(call("show_camera_preview", "{}"), "null");
  EXPECT_EQ(harness_.take_window_log(), (Log{"show camera-preview", "show camera-preview"}));
  EXPECT_EQ(record("camera-preview").config.fragment, "camera-preview?device=cam-1");
  EXPECT_EQ(main_events_->received(), (Log{R"({"event":"camera-device","id":1,"payload":"cam 2"})",
                                           R"({"event":"camera-device","id":2,"payload":null})"}));
}

TEST_F(WindowCommands, HidingDestroysThePreviewAndHidesTheRecordingWindows) {
  EXPECT_EQ(call("hide_camera_preview"), "null");
  EXPECT_EQ(call("hide_recorder"), "null");
  EXPECT_TRUE(harness_.take_window_log().empty()) << "nothing to hide, nothing done";

  // "main" and "countdown" are created too, so the log below also shows that hide_recorder leaves
  // them alone.
  for (const char* label : {"main", "recorder", "window-picker", "teleprompter", "countdown"}) create(label);
  EXPECT_EQ(call("show_camera_preview", "{}"), "null");
  harness_.take_window_log();
  EXPECT_EQ(call("hide_recorder"), "null");
  EXPECT_EQ(harness_.take_window_log(),
            (Log{"hide recorder", "hide camera-preview", "hide window-picker", "hide teleprompter"}));

  // hide_recorder kept the preview in existence though hidden, so there is still a window for this
  // command to destroy.
  EXPECT_EQ(call("hide_camera_preview"), "null");
  EXPECT_EQ(harness_.take_window_log(), (Log{"destroy camera-preview"}));
  EXPECT_FALSE(harness_.windows().exists("camera-preview"));
}

TEST_F(WindowCommands, OpeningTheWindowPickerReplacesAnOpenOne) {
  EXPECT_EQ(call("open_window_picker"), "null");
  // Copied as a string, since the second open destroys the window this record belongs to.
  const std::string first_url = record("window-picker").url;
  EXPECT_EQ(call("open_window_picker"), "null");
  EXPECT_EQ(harness_.take_window_log(), (Log{"create window-picker", "destroy window-picker", "create window-picker"}));
  EXPECT_NE(record("window-picker").url, first_url) << "a new window, with a new token";
  const auto& c = record("window-picker").config;
  EXPECT_EQ(c.title, "Choose a window to record");
  EXPECT_EQ(c.width, 960);
  EXPECT_EQ(c.height, 660);
  EXPECT_EQ(c.min_width, 640);
  EXPECT_EQ(c.min_height, 420);
  EXPECT_FALSE(c.x.has_value()) << "centred by the desktop";
  EXPECT_TRUE(c.always_on_top);
  EXPECT_TRUE(c.focus);
  EXPECT_TRUE(c.decorations);
  EXPECT_TRUE(c.resizable);
}

TEST_F(WindowCommands, RecordingMasksAreDestroyedByTheirPrefixAlone) {
  // The prefix includes the final hyphen: a label equal to it matches, while "recording-mask" and
  // "recording-masks-1" do not. The log runs in label order, not in order of creation:
  // "recording-mask-" was made third and is destroyed first.
  for (const char* label : {"recording-mask-0", "recording-mask-12", "recording-mask-", "recording-mask",
                            "recording-masks-1", "recording-maskx-1", "main"}) {
    create(label);
  }
  harness_.take_window_log();
  close_recording_masks(harness_.windows());
  EXPECT_EQ(harness_.take_window_log(),
            (Log{"destroy recording-mask-", "destroy recording-mask-0", "destroy recording-mask-12"}));
  EXPECT_EQ(harness_.windows().labels(), (Log{"main", "recording-mask", "recording-masks-1", "recording-maskx-1"}));
}

TEST_F(WindowCommands, ClosingMainHidesItUnlessAnExportRuns) {
  create("main");
  harness_.take_window_log();
  deliver_window_event(harness_.application(), "main", WindowEvent::CloseRequested);
  EXPECT_EQ(harness_.take_window_log(), (Log{"hide main"})) << "no export state";

  harness_.states().manage(library::ExportState(std::make_shared<platform::fake::FakeDialogs>()));
  auto& exports = *harness_.states().find<library::ExportState>();
  ASSERT_TRUE(harness_.windows().show("main"));
  // Main is shown and noted as minimised so that the refused close has something to undo: it
  // brings the window back, focuses it and asks the page by event instead of hiding it.
  harness_.windows().note_minimised("main", true);
  exports.set_busy(true);
  harness_.take_window_log();
  deliver_window_event(harness_.application(), "main", WindowEvent::CloseRequested);
  EXPECT_EQ(harness_.take_window_log(), (Log{"unminimise main", "focus main"}));
  EXPECT_TRUE(record("main").config.visible);
  EXPECT_EQ(main_events_->received(), (Log{R"({"event":"export-close-requested","id":1,"payload":null})"}));

  exports.set_busy(false);
  deliver_window_event(harness_.application(), "main", WindowEvent::CloseRequested);
  EXPECT_EQ(harness_.take_window_log(), (Log{"hide main"}));
}

TEST_F(WindowCommands, ANewPageInMainForgetsTheExportOfTheOldOne) {
  create("main");
  harness_.states().manage(library::ExportState(std::make_shared<platform::fake::FakeDialogs>()));
  auto& exports = *harness_.states().find<library::ExportState>();
  exports.set_busy(true);
  // No "recorder" window was created; the handler goes by the label it is given, and this label
  // leaves the flag set.
  deliver_window_event(harness_.application(), "recorder", WindowEvent::PageLoaded);
  EXPECT_TRUE(exports.is_busy()) << "another window's page says nothing of the export";
  deliver_window_event(harness_.application(), "main", WindowEvent::PageLoaded);
  EXPECT_FALSE(exports.is_busy());
  harness_.take_window_log();
  // Had the flag survived the load, this close would have raised main and asked about the export
  // instead of hiding the window.
  deliver_window_event(harness_.application(), "main", WindowEvent::CloseRequested);
  EXPECT_EQ(harness_.take_window_log(), (Log{"hide main"}));
}

TEST_F(WindowCommands, ClosingOtherWindowsDestroysThemButTheSignInWindowOnlyHides) {
  create("vantorix-auth");
  create("scroll-capture");
  harness_.take_window_log();
  deliver_window_event(harness_.application(), "vantorix-auth", WindowEvent::CloseRequested);
  deliver_window_event(harness_.application(), "scroll-capture", WindowEvent::CloseRequested);
  EXPECT_EQ(harness_.take_window_log(), (Log{"hide vantorix-auth", "destroy scroll-capture"}));
}

TEST_F(WindowCommands, TheRecorderBarIsRaisedAndOrderedFrontOrLoweredWithoutReordering) {
  apply_recorder_bar_level(harness_.windows(), true);
  EXPECT_TRUE(harness_.take_window_log().empty()) << "no bar, nothing to do";
  create("recorder");
  create("capture-stack");
  harness_.take_window_log();

  // Raising sets the level first and orders the window front after it. Lowering goes back from 4
  // to 3 without ordering, so the bar is not pushed ahead of the windows it joins.
  apply_recorder_bar_level(harness_.windows(), true);
  EXPECT_EQ(harness_.take_window_log(), (Log{"level recorder", "order-front recorder"}));
  EXPECT_EQ(record("recorder").level, 4);
  apply_recorder_bar_level(harness_.windows(), false);
  EXPECT_EQ(harness_.take_window_log(), (Log{"level recorder"}));
  EXPECT_EQ(record("recorder").level, 3);

  // Ordering a window front leaves its level alone and ignores a label with no window, so callers
  // need no check first.
  order_window_front(harness_.windows(), "capture-stack");
  order_window_front(harness_.windows(), "gone");
  EXPECT_EQ(harness_.take_window_log(), (Log{"order-front capture-stack"}));
}

}  // namespace
}  // namespace vantorix::app
