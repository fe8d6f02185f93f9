#include "sop/session/capture_finish.h"
#include "sop/session/session_start.h"
#include "sop/session/sop_capture.h"

#include "support/file_text.h"
#include "support/sop_session_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>

namespace vantorix::sop {
namespace {

namespace fs = std::filesystem;
using testing::SopSessionFixture;

platform::AccessibleElement button(std::string title, std::int32_t process_id = 77) {
  platform::AccessibleNode node;
  node.role = "AXButton";
  node.title = std::move(title);
  node.frame = platform::Rect{100, 100, 80, 30};
  platform::AccessibleNode window;
  window.role = "AXWindow";
  window.title = "Editor";
  return platform::AccessibleElement{
      platform::Rect{0, 0, 400, 300}, {node, window}, "Editor", "Doc", std::nullopt, process_id};
}

TEST(SopSession, StartFailuresLeaveNoFolderAndNoListener) {
  struct Row {
    const char* name;
    std::function<void(SopSessionFixture&)> arrange;
    std::string error;
  };
  const std::vector<Row> rows = {
      {"recording", [](SopSessionFixture& f) { f.host->is_recording_ = true; }, std::string(kStopRecordingFirst)},
      {"screen_refused", [](SopSessionFixture& f) { f.capture->fail_content("permission denied"); },
       "The screen could not be captured (permission denied). Rizerer IZE takes screenshots: " +
           std::string(kScreenCaptureHint)},
      {"stream_fails", [](SopSessionFixture& f) { f.capture->fail_frame_stream(1, "the display is gone"); },
       "Could not start capture: the display is gone. Rizerer IZE takes screenshots: " +
           std::string(kScreenCaptureHint)},
      // A desktop that gives no application the clicks (Wayland): no guide can be made of them.
      {"clicks_refused", [](SopSessionFixture& f) { f.keys->set_refusal("no clicks for anyone"); },
       "Could not start Rizerer IZE: no clicks for anyone"},
      {"pill_fails", [](SopSessionFixture& f) { f.host->fails_pill = true; },
       "Could not show the SOP controls: no display"},
  };
  for (const Row& row : rows) {
    SopSessionFixture f;
    row.arrange(f);
    auto started = start_sop_capture(*f.sop, false);
    ASSERT_FALSE(started) << row.name;
    EXPECT_EQ(started.error().display(), row.error) << row.name;
    EXPECT_TRUE(f.drafts().empty()) << row.name;
    EXPECT_FALSE(sop_capture_active(*f.sop)) << row.name;
    EXPECT_FALSE(f.keys->click(platform::ButtonEvent{})) << row.name << ": a listener was left behind";
    const SopCaptureState state = sop_capture_state(*f.sop);
    EXPECT_EQ(state.phase, SopCapturePhase::Idle) << row.name;
    EXPECT_EQ(state.error, row.error) << row.name << ": the pill shows the failure";
  }
}

TEST(SopSession, WithoutAccessibilityTheStartShowsThePermissionStepFirst) {
  SopSessionFixture f;
  f.accessibility->set_allowed(false);
  auto asked = start_sop_capture(*f.sop, false);
  ASSERT_TRUE(asked) << asked.error().display();
  EXPECT_EQ(asked->phase, SopCapturePhase::Permission);
  EXPECT_FALSE(sop_capture_active(*f.sop));
  EXPECT_TRUE(f.drafts().empty());
  EXPECT_EQ(f.host->acts().back(), "pill large");
  auto started = start_sop_capture(*f.sop, true);
  ASSERT_TRUE(started) << started.error().display();
  EXPECT_EQ(started->phase, SopCapturePhase::Capturing);
  EXPECT_FALSE(started->accessibility);
  auto again = start_sop_capture(*f.sop, false);
  ASSERT_TRUE(again);
  EXPECT_EQ(f.drafts().size(), 1u) << "a second start changes nothing";
  discard_sop_capture(*f.sop);
  EXPECT_TRUE(f.drafts().empty());
  EXPECT_EQ(f.trash->trashed().size(), 1u);
}

TEST(SopSession, ClicksBecomeNamedStepsWithTheirScreenshotsAndTheFinishOpensTheDraft) {
  SopSessionFixture f;
  f.accessibility->set_regions({{platform::Rect{100, 100, 80, 30}, button("Save")}});
  ASSERT_TRUE(start_sop_capture(*f.sop, false));
  ASSERT_TRUE(f.keys->wait_until_listening());
  f.click(120, 110);
  f.click(300, 400);  // nothing named there
  ASSERT_TRUE(f.wait_for_steps(2));
  auto id = open_captured_sop(*f.sop);
  ASSERT_TRUE(id) << id.error().display();
  ASSERT_TRUE(id->has_value());
  auto file = read_sop_capture(f.sops() / **id);
  ASSERT_TRUE(file) << file.error().display();
  EXPECT_EQ(file->status, CaptureStatus::Done);
  ASSERT_EQ(file->events.size(), 2u);
  EXPECT_EQ(file->events[0].target->label, "Save");
  EXPECT_EQ(file->events[0].target->role, "button");
  EXPECT_EQ(file->events[0].point, (Point{120, 110}));
  ASSERT_TRUE(file->events[1].screenshot);
  const fs::path png = f.sops() / **id / "assets" / (file->events[1].screenshot->asset_id + ".png");
  EXPECT_EQ(test_support::read_file_text(png), "800x600");
  EXPECT_EQ(file->capture.latency.samples, 2u);
  EXPECT_EQ(f.host->opened(), std::vector<std::string>{**id});
  // The streams stop only after the threads that read their frames have ended.
  const std::vector<std::string> calls = f.capture->calls();
  EXPECT_EQ(calls.back(), "stop_frame_stream 1");
  EXPECT_EQ(sop_capture_state(*f.sop).phase, SopCapturePhase::Idle);
}

TEST(SopSession, PausedInputNeverBecomesAStepAndDeletingRemovesTheNewestStep) {
  SopSessionFixture f;
  ASSERT_TRUE(start_sop_capture(*f.sop, false));
  ASSERT_TRUE(f.keys->wait_until_listening());
  f.click(10, 10);
  ASSERT_TRUE(f.wait_for_steps(1));
  ASSERT_TRUE(pause_sop_capture(*f.sop, true));
  f.click(50, 50);
  f.type(0, "a");
  ASSERT_TRUE(pause_sop_capture(*f.sop, false));
  f.click(200, 200);
  ASSERT_TRUE(f.wait_for_steps(2));
  auto deleted = delete_last_sop_step(*f.sop);
  ASSERT_TRUE(deleted) << deleted.error().display();
  EXPECT_EQ(deleted->step_count, 1u);
  auto id = open_captured_sop(*f.sop);
  ASSERT_TRUE(id && id->has_value());
  auto file = read_sop_capture(f.sops() / **id);
  ASSERT_EQ(file->events.size(), 1u);
  EXPECT_EQ(file->events[0].point, (Point{10, 10}));
}

TEST(SopSession, CommandsWithoutACaptureAnswerTheirSentences) {
  SopSessionFixture f;
  EXPECT_EQ(pause_sop_capture(*f.sop, true).error().display(), kNoSopCapture);
  EXPECT_EQ(delete_last_sop_step(*f.sop).error().display(), kNoSopCapture);
  auto finished = open_captured_sop(*f.sop);
  ASSERT_TRUE(finished);
  EXPECT_FALSE(finished->has_value());
  EXPECT_EQ(f.host->acts().back(), "close pill");
}

TEST(SopSession, AnEmptyCaptureGoesToTheTrashAndTwoFinishesHandleItOnce) {
  SopSessionFixture f;
  ASSERT_TRUE(start_sop_capture(*f.sop, false));
  auto first = std::async(std::launch::async, [&] { return open_captured_sop(*f.sop); });
  auto second = std::async(std::launch::async, [&] { return open_captured_sop(*f.sop); });
  auto a = first.get();
  auto b = second.get();
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(a->has_value());
  EXPECT_FALSE(b->has_value());
  EXPECT_EQ(f.trash->trashed().size(), 1u);
  EXPECT_TRUE(f.drafts().empty());
}

TEST(SopSession, ClicksOnOurOwnWindowsAreNeverSteps) {
  SopSessionFixture f;
  f.host->own_windows = {platform::Rect{200, 44, 400, 56}};
  f.accessibility->set_regions(
      {{platform::Rect{0, 0, 800, 600}, button("Pause", static_cast<std::int32_t>(::getpid()))}});
  ASSERT_TRUE(start_sop_capture(*f.sop, true));
  ASSERT_TRUE(f.keys->wait_until_listening());
  f.click(300, 60);
  f.accessibility->set_regions({});
  f.click(300, 60);
  f.click(10, 500);
  ASSERT_TRUE(f.wait_for_steps(1));
  auto id = open_captured_sop(*f.sop);
  ASSERT_TRUE(id && id->has_value());
  EXPECT_EQ(read_sop_capture(f.sops() / **id)->events.size(), 1u);
}

// Display 2 on the right of the fixture's display 1, which sends no picture.
void add_silent_display(SopSessionFixture& f) {
  const platform::DisplayInfo left{1, platform::Rect{0, 0, 800, 600}, 1.0, true};
  const platform::DisplayInfo right{2, platform::Rect{800, 0, 800, 600}, 1.0, false};
  f.capture->set_layout(platform::DisplayLayout{{left, right}, 1});
  f.capture->set_content(platform::ShareableContent{{left, right}, {}, {}});
}

TEST(SopSession, ASilentDisplayDelaysTheStartOnlyAndItsClicksTakeAFreshScreenshot) {
  SopSessionFixture f;
  add_silent_display(f);
  const auto asked = std::chrono::steady_clock::now();
  ASSERT_TRUE(start_sop_capture(*f.sop, false));
  EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(1400)) << "its first frame was awaited";
  ASSERT_TRUE(f.keys->wait_until_listening());
  f.click(900, 100);
  f.click(100, 100);
  ASSERT_TRUE(f.wait_for_steps(2));
  auto id = open_captured_sop(*f.sop);
  ASSERT_TRUE(id && id->has_value());
  auto file = read_sop_capture(f.sops() / **id);
  ASSERT_EQ(file->events.size(), 2u);
  ASSERT_TRUE(file->events[0].screenshot && file->events[1].screenshot);
  EXPECT_EQ(file->events[0].screenshot->display_id, 2u);
  EXPECT_EQ(file->events[1].screenshot->display_id, 1u);
  const std::vector<std::string> calls = f.capture->calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "capture_image"), 1) << "only the silent display's click";
  EXPECT_EQ(file->capture.displays.size(), 2u);
}

TEST(SopSession, AStreamThatCannotStartStopsTheOnesStartedBeforeIt) {
  SopSessionFixture f;
  add_silent_display(f);
  f.capture->fail_frame_stream(2, "the display is gone");
  auto started = start_sop_capture(*f.sop, false);
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().display(), "Could not start capture: the display is gone. Rizerer IZE takes screenshots: " +
                                           std::string(kScreenCaptureHint));
  const std::vector<std::string> calls = f.capture->calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "stop_frame_stream 1"), calls.end());
  EXPECT_TRUE(f.drafts().empty());
}

TEST(SopSession, AFinishRightAfterTheClicksDrainsEveryThreadInTurn) {
  SopSessionFixture f;
  {
    std::lock_guard lock(*f.recognition_mutex);
    f.recognition->width = 800;
    f.recognition->height = 600;
    f.recognition->lines = {RecognizedLine{"Export", 0.9F, platform::Rect{0.1, 0.1, 0.1, 0.05}, {}}};
  }
  ASSERT_TRUE(start_sop_capture(*f.sop, false));
  ASSERT_TRUE(f.keys->wait_until_listening());
  for (const double x : {100.0, 300.0, 500.0}) f.click(x, 70);  // each handed to the tap, none waited for
  auto id = open_captured_sop(*f.sop);
  ASSERT_TRUE(id && id->has_value());
  auto file = read_sop_capture(f.sops() / **id);
  ASSERT_EQ(file->events.size(), 3u) << "what the tap had posted became steps";
  for (const CaptureEvent& event : file->events) {
    ASSERT_TRUE(event.screenshot);
    EXPECT_TRUE(fs::exists(f.sops() / **id / "assets" / (event.screenshot->asset_id + ".png")))
        << "the encoder wrote every image before it ended";
  }
  ASSERT_TRUE(file->events[0].target);
  EXPECT_EQ(file->events[0].target->label, "Export") << "recognition ran before the file was final";
  EXPECT_EQ(f.capture->calls().back(), "stop_frame_stream 1") << "the streams stop last";
  EXPECT_FALSE(f.keys->click(platform::ButtonEvent{})) << "nobody listens any more";
}

TEST(SopSession, PausingTwiceStaysPausedAndTypingAfterTheResumeIsANewStep) {
  SopSessionFixture f;
  platform::AccessibleElement field = button("Name");
  field.chain[0].role = "AXTextField";
  f.accessibility->set_focused(field);
  ASSERT_TRUE(start_sop_capture(*f.sop, false));
  ASSERT_TRUE(f.keys->wait_until_listening());
  f.type(0, "a");
  ASSERT_TRUE(f.wait_for_steps(1));
  for (const auto& [paused, phase] :
       std::vector<std::pair<bool, SopCapturePhase>>{{true, SopCapturePhase::Paused},
                                                     {true, SopCapturePhase::Paused},
                                                     {false, SopCapturePhase::Capturing},
                                                     {false, SopCapturePhase::Capturing}}) {
    auto state = pause_sop_capture(*f.sop, paused);
    ASSERT_TRUE(state) << state.error().display();
    EXPECT_EQ(state->phase, phase) << paused;
  }
  f.type(11, "b");
  ASSERT_TRUE(f.wait_for_steps(2)) << "the typing run open at the pause is not continued";
  auto id = open_captured_sop(*f.sop);
  ASSERT_TRUE(id && id->has_value());
  EXPECT_EQ(read_sop_capture(f.sops() / **id)->events.size(), 2u);
}

}  // namespace
}  // namespace vantorix::sop
