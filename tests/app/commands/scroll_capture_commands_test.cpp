/*
 * Runs scrolling captures from start to finish or cancel on fake displays, a fake scrolled page
 * and fake synthetic input. Starting opens mask and control windows and a capture thread that
 * grabs the page and sends reports, while the test's own thread has to keep the main loop running;
 * run_until does that. Whether a capture thread has ended is read from the page's reference count,
 * so each test has to know who else holds the page.
 */
#include "app/commands/scroll_capture_commands.h"

#include "app/startup/capture_busy.h"
#include "platform/fake/fake_pointer.h"
#include "platform/fake/fake_screen_capture.h"
#include "platform/fake/fake_scrolled_page.h"
#include "platform/fake/fake_synthetic_input.h"
#include "recording/capture_services.h"
#include "screenshots/screenshot_dir.h"
#include "screenshots/scroll/scroll_capture_state.h"
#include "screenshots/stack/capture_stack.h"

#include "support/command_harness.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantorix::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::CommandHarness;

// The event frames one window's connection receives.
struct FrameLog final : web_shell::EventChannel {
  // The mutex allows frames to arrive on one thread while the test reads on another.
  void send(std::shared_ptr<const std::string> frame) override {
    std::lock_guard lock(mutex);
    frames.push_back(*frame);
  }
  // Returns a copy, so the caller can index into it without holding the lock.
  std::vector<std::string> taken() {
    std::lock_guard lock(mutex);
    return frames;
  }
  std::mutex mutex;
  std::vector<std::string> frames;
};

// The position is relative to display 2. That display starts at x 1440, so on the desktop the area
// begins at (1540, 80).
constexpr auto kArea = R"({"source":{"kind":"area","displayId":2,"x":100,"y":80,"width":640,"height":480}})";

class ScrollCaptureCommands : public ::testing::Test {
 protected:
  ScrollCaptureCommands() {
    // Two displays side by side: the first spans x 0 to 1440, the second 1440 to 2720. Both have
    // scale 1.0, so points and pixels are the same number in the checks below.
    const platform::DisplayLayout layout{{platform::DisplayInfo{1, {0, 0, 1440, 900}, 1.0, true},
                                          platform::DisplayInfo{2, {1440, 0, 1280, 800}, 1.0, false}},
                                         1};
    screen_->set_layout(layout);
    screen_->set_content(platform::ShareableContent{layout.displays, {}, {}});
    screen_->set_still_page(page_);
    input_->scroll_page(page_);
    input_->move_pointer(pointer_);
    harness_.states().manage(screenshots::ScreenshotDir{folder_.path() / "Screenshots"});
    // The arguments go by position: the null ones are services this fixture does not supply, and
    // the synthetic input comes last.
    harness_.states().manage(recording::CaptureServices{screen_, pointer_, nullptr, nullptr, nullptr, nullptr, input_});
    harness_.states().manage(screenshots::ScrollCaptureState{});
    harness_.states().manage(screenshots::CaptureStack::load(folder_.path() / "data"));
    harness_.set_primary_monitor(MonitorInfo{0, 0, 1440, 900, 1.0});
    harness_.events().attach("scroll-capture", reports_);
    // Counted after the screen and the input got their shares and before any capture starts. Any
    // higher count later means a capture thread still holds the page.
    page_holders_ = page_.use_count();
  }

  // Cancels whatever a test left running and waits for its thread, so that no thread reaches into
  // the next test. With nothing running the cancel does no harm.
  ~ScrollCaptureCommands() override {
    (void)harness_.call("cancel_scroll_capture", "{}");
    EXPECT_TRUE(threads_ended(page_, page_holders_));
  }

  // Every capture thread that showed the page has ended: nothing but the `holders` of the test
  // (the test, the fake screen, the fake input) hold the page any more. Runs the main loop meanwhile.
  bool threads_ended(const std::shared_ptr<platform::fake::FakeScrolledPage>& page, long holders) {
    // Accepts fewer holders as well as the exact number, since a holder may have let go of the
    // page.
    return run_until([&] { return page.use_count() <= holders; });
  }

  // Runs the main loop until `done`, at most 20 seconds.
  template <class Done>
  bool run_until(Done done) {
    auto& loop = harness_.application().runtime().main_loop();
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // The condition is tested before the deadline, so one that has just come true still counts.
    // The loop runs in slices of 10 ms, which is about how late a change can be noticed.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      loop.restart();
      loop.run_for(10ms);
    }
    return true;
  }

  // A task command, called from another thread while this one runs the main loop for it.
  std::string call_task(std::string name, std::string arguments) {
    // The lambda refers to the parameters by reference. That holds because reply.get() below waits
    // for the other thread before they go out of scope, even if run_until gave up.
    auto reply = std::async(std::launch::async, [&] { return harness_.call(name, arguments); });
    run_until([&] { return reply.wait_for(0ms) == std::future_status::ready; });
    return CommandHarness::marked_text(reply.get());
  }

  std::string call(std::string name, std::string arguments = "{}") {
    return CommandHarness::marked_text(harness_.call(std::move(name), arguments));
  }

  // Tests that start several captures rely on each call returning just the windows opened since
  // the last one.
  std::vector<std::pair<std::string, WindowRecord>> created() {
    std::vector<std::pair<std::string, WindowRecord>> windows;
    for (auto& [op, record] : harness_.take_window_changes()) {
      if (op == "create") windows.emplace_back(record.config.label, record);
    }
    return windows;
  }

  std::size_t report_count() { return reports_->taken().size(); }

  test_support::TemporaryFolder folder_;
  std::shared_ptr<platform::fake::FakeScreenCapture> screen_ = std::make_shared<platform::fake::FakeScreenCapture>();
  std::shared_ptr<platform::fake::FakePointer> pointer_ = std::make_shared<platform::fake::FakePointer>();
  std::shared_ptr<platform::fake::FakeSyntheticInput> input_ = std::make_shared<platform::fake::FakeSyntheticInput>();
  std::shared_ptr<platform::fake::FakeScrolledPage> page_ =
      std::make_shared<platform::fake::FakeScrolledPage>(platform::fake::ScrolledPageLayout{48, 2000, 240, 20, 10});
  // A test that gives the screen another page has to lower this itself, or the wait in the
  // destructor would allow one holder too many.
  long page_holders_ = 0;
  std::shared_ptr<FrameLog> reports_ = std::make_shared<FrameLog>();
  CommandHarness harness_{commands::scroll_capture_commands()};
};

TEST_F(ScrollCaptureCommands, StartMasksTheDisplaysAndPlacesTheControlsBesideTheArea) {
  ASSERT_EQ(call("start_scroll_capture", kArea), "null");
  const auto windows = created();
  // One mask for each display, then the controls; the checks below depend on that order.
  ASSERT_EQ(windows.size(), 3u);
  EXPECT_EQ(windows[0].first, "recording-mask-1");
  EXPECT_EQ(windows[0].second.config.fragment, "recording-mask");
  EXPECT_TRUE(windows[0].second.config.ignores_mouse);
  EXPECT_FALSE(windows[0].second.config.focus);
  EXPECT_EQ(windows[1].first, "recording-mask-2");
  // The hole is given in the display's own coordinates, while the window's x, checked next, is a
  // desktop coordinate.
  EXPECT_EQ(windows[1].second.config.fragment, "recording-mask?hole=100,80,640,480");
  EXPECT_EQ(windows[1].second.config.x, 1440);
  EXPECT_EQ(windows[1].second.config.width, 1280);
  const WindowRecord& controls = windows[2].second;
  EXPECT_EQ(windows[2].first, "scroll-capture");
  EXPECT_EQ(controls.config.fragment, "scroll-capture");
  EXPECT_EQ(controls.config.title, "Scrolling capture");
  // Centred under the area of (1540, 80) 640 × 480: x = 1540 + 80, y = 560 + 12.
  EXPECT_EQ(controls.config.x, 1620);
  EXPECT_EQ(controls.config.y, 572);
  // This width is where the 80 above comes from: (640 - 480) / 2 centres the controls under the
  // area.
  EXPECT_EQ(controls.config.width, 480);
  EXPECT_EQ(controls.config.height, 64);
  EXPECT_FALSE(controls.config.focus);
  EXPECT_TRUE(controls.config.always_on_top);
  EXPECT_TRUE(controls.config.transparent);
  EXPECT_TRUE(is_capture_busy(harness_.states()));
  // The stills are of the area's pixels.
  ASSERT_TRUE(run_until([&] { return page_->grabs() > 0; }));
  const auto stills = screen_->still_settings();
  ASSERT_FALSE(stills.empty());
  EXPECT_EQ(stills.back().width, 640u);
  EXPECT_FALSE(stills.back().shows_cursor);
}

TEST_F(ScrollCaptureCommands, MasksFollowTheSourceKind) {
  struct Case {
    std::string source;
    std::vector<std::string> masks;
  };
  // A display source leaves its own display clear and masks the other; a window source masks none.
  // No cancel comes between the rows, so each start also has to replace the capture before it.
  for (const Case& c : std::vector<Case>{
           {R"({"kind":"display","displayId":1})", {"recording-mask-2"}},
           {R"({"kind":"display","displayId":2})", {"recording-mask-1"}},
           {R"({"kind":"window","windowId":77})", {}},
       }) {
    ASSERT_EQ(call("start_scroll_capture", R"({"source":)" + c.source + "}"), "null") << c.source;
    std::vector<std::string> masks;
    for (const auto& [label, record] : created()) {
      if (label.starts_with("recording-mask-")) {
        masks.push_back(label);
        EXPECT_EQ(record.config.fragment, "recording-mask") << c.source;
      }
    }
    EXPECT_EQ(masks, c.masks) << c.source;
    // Each start closed the masks of the one before.
    for (const std::string& label : harness_.windows().labels()) {
      if (label.starts_with("recording-mask-")) {
        EXPECT_NE(std::ranges::find(c.masks, label), c.masks.end()) << label;
      }
    }
  }
}

TEST_F(ScrollCaptureCommands, ADisplaySourcePutsTheControlsInsideTheDisplay) {
  ASSERT_EQ(call("start_scroll_capture", R"({"source":{"kind":"display","displayId":1}})"), "null");
  const auto windows = created();
  ASSERT_FALSE(windows.empty());
  EXPECT_EQ(windows.back().first, "scroll-capture");
  // Centred on the display: (1440 - 480) / 2 = 480.
  EXPECT_EQ(windows.back().second.config.x, 480);
  // The controls are 64 high, so a top edge at 820 leaves 16 points below them.
  EXPECT_EQ(windows.back().second.config.y, 900 - 80);
}

TEST_F(ScrollCaptureCommands, FinishSavesTheStitchedPageAndClosesTheWindows) {
  // Moves the page by 90 with each grab, as if someone were scrolling; without movement there
  // would be nothing to stitch.
  page_->move_per_grab(90);
  ASSERT_EQ(call("start_scroll_capture", kArea), "null");
  ASSERT_TRUE(run_until([&] { return page_->grabs() >= 4; }));
  const std::string saved = call_task("finish_scroll_capture", R"({"name":"Report"})");
  const std::string path = (folder_.path() / "Screenshots" / "Report.png").string();
  // The width is the page's 48. The height is left open because it depends on how many grabs were
  // made before the finish.
  EXPECT_TRUE(saved.starts_with(R"({"path":")" + path + R"(","fileName":"Report.png","width":48,"height":)")) << saved;
  EXPECT_TRUE(fs::exists(path));
  EXPECT_FALSE(is_capture_busy(harness_.states()));
  // The windows may close a little after the reply, so the main loop is given time to do it.
  ASSERT_TRUE(run_until([&] { return !harness_.windows().exists("scroll-capture"); }));
  for (const std::string& label : harness_.windows().labels()) EXPECT_FALSE(label.starts_with("recording-mask-"));
  EXPECT_TRUE(harness_.windows().exists("capture-stack"));
  // The first finish used up the capture, so a repeated one must not save again.
  EXPECT_EQ(call_task("finish_scroll_capture", R"({"name":"Report"})"), "!No scrolling capture is running");
}

TEST_F(ScrollCaptureCommands, TwoStartsInARowKeepOnlyTheSecondCapture) {
  ASSERT_EQ(call("start_scroll_capture", kArea), "null");
  ASSERT_TRUE(run_until([&] { return page_->grabs() > 0; }));
  auto second = std::make_shared<platform::fake::FakeScrolledPage>(platform::fake::ScrolledPageLayout{32, 900, 200});
  screen_->set_still_page(second);
  page_holders_ -= 1;  // the screen shows the second page now
  ASSERT_EQ(call("start_scroll_capture", kArea), "null");
  // The first capture's thread ends without another grab or scroll of its page.
  ASSERT_TRUE(threads_ended(page_, page_holders_));
  // Read after the thread has ended, so any later increase would come from a thread that should
  // not exist.
  const std::size_t first_grabs = page_->grabs();
  ASSERT_TRUE(run_until([&] { return second->grabs() >= 2; }));
  EXPECT_EQ(page_->grabs(), first_grabs);
  const std::string saved = call_task("finish_scroll_capture", R"({"name":"Second"})");
  // The second page does not move, so however often it is grabbed the picture stays one view high:
  // 32 by 200.
  EXPECT_NE(saved.find(R"("fileName":"Second.png","width":32,"height":200})"), std::string::npos) << saved;
  // Two holders remain, this test and the fake screen; the input still scrolls the first page.
  EXPECT_TRUE(threads_ended(second, 2));
}

TEST_F(ScrollCaptureCommands, ACancelDuringAPassEndsTheThreadAndItsWindows) {
  ASSERT_EQ(call("set_scroll_auto", R"({"enabled":true})"), "!No scrolling capture is running");
  ASSERT_EQ(call("start_scroll_capture", kArea), "null");
  ASSERT_EQ(call("set_scroll_auto", R"({"enabled":true})"), "true");
  // Waits for a real scroll, so that the cancel meets a capture thread in the middle of its work.
  ASSERT_TRUE(run_until([&] { return !input_->scrolls().empty(); }));
  ASSERT_EQ(call("cancel_scroll_capture"), "null");
  EXPECT_FALSE(is_capture_busy(harness_.states()));
  // Checked without running the main loop: a cancel has closed its windows by the time it replies,
  // while the finish test waits for them to go.
  EXPECT_FALSE(harness_.windows().exists("scroll-capture"));
  EXPECT_TRUE(harness_.windows().labels().empty());
  ASSERT_TRUE(threads_ended(page_, page_holders_));
  // Ended: nothing more is scrolled, grabbed or reported.
  const std::size_t scrolls = input_->scrolls().size();
  const std::size_t grabs = page_->grabs();
  const std::size_t reports = report_count();
  // The counts were taken after the thread ended; the pause gives a leftover one time to show
  // itself.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(input_->scrolls().size(), scrolls);
  EXPECT_EQ(page_->grabs(), grabs);
  EXPECT_EQ(report_count(), reports);
  // A cancel with nothing running still succeeds.
  EXPECT_EQ(call("cancel_scroll_capture"), "null");
}

TEST_F(ScrollCaptureCommands, FinishWithNothingCapturedSaysSoAndWritesNothing) {
  screen_->fail_still_source("the display went away");
  ASSERT_EQ(call("start_scroll_capture", kArea), "null");
  // Waits until the failed grab has been reported, so the finish below meets a capture that has an
  // error and no picture.
  ASSERT_TRUE(run_until([&] { return report_count() > 0; }));
  // Event payloads are written with their keys in order, as every event's.
  EXPECT_NE(reports_->taken()[0].find(R"("payload":{"auto":false,"height":0,)"
                                      R"("message":"The screenshot failed: the display went away","status":"error",)"
                                      R"("width":0})"),
            std::string::npos)
      << reports_->taken()[0];
  EXPECT_EQ(call_task("finish_scroll_capture", R"({"name":"Empty"})"), "!Nothing was captured");
  EXPECT_FALSE(fs::exists(folder_.path() / "Screenshots" / "Empty.png"));
  EXPECT_TRUE(run_until([&] { return !harness_.windows().exists("scroll-capture"); }));
}

TEST_F(ScrollCaptureCommands, AutomaticScrollingNeedsTrust) {
  input_->set_trusted(false);
  input_->set_prompt_answer(false);
  ASSERT_EQ(call("start_scroll_capture", kArea), "null");
  EXPECT_EQ(call("set_scroll_auto", R"({"enabled":true})"), "false");
  // Asking to switch on while untrusted brings up the prompt once, and its refusal is the false
  // just returned.
  EXPECT_EQ(input_->prompts(), 1u);
  // Switching off needs no trust.
  EXPECT_EQ(call("set_scroll_auto", R"({"enabled":false})"), "true");
  ASSERT_TRUE(run_until([&] { return report_count() > 0; }));
  EXPECT_TRUE(input_->scrolls().empty());
  EXPECT_NE(reports_->taken()[0].find(R"("auto":false)"), std::string::npos);
  // The prompt granted it: the loop scrolls the page itself.
  input_->set_prompt_answer(true);
  // Trust was refused the first time, but that answer is not kept: switching on again asks again.
  EXPECT_EQ(call("set_scroll_auto", R"({"enabled":true})"), "true");
  ASSERT_TRUE(run_until([&] { return !input_->scrolls().empty(); }));
  EXPECT_EQ(input_->scrolls()[0].delta_pixels, -216);  // 0.45 × 480 points
  // The wheel events go to the middle of the area in desktop coordinates: half of 640 and 480
  // added to its corner at (1540, 80), which gives (1860, 320).
  EXPECT_EQ(input_->scrolls()[0].at, (platform::Point{1440 + 100 + 320, 80 + 240}));
}

}  // namespace
}  // namespace vantorix::app
