/*
 * Runs a text capture from the chosen area to the toast window, with fakes for the screen, the
 * recogniser and the clipboard. capture() starts the task and then turns the main loop until a
 * window is created, since the result arrives through that loop. The tests then compare four
 * traces of one run: the text on the clipboard, the outcome the text_capture_result command
 * returns, the toast's size and what is left in the screenshot folder.
 */
#include "app/text_capture/text_capture_task.h"

#include "app/commands/text_capture_commands.h"
#include "app/system/system_services.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_image_recognizer.h"
#include "platform/fake/fake_opener.h"
#include "platform/fake/fake_pointer.h"
#include "platform/fake/fake_screen_capture.h"
#include "recording/capture_services.h"
#include "screenshots/ocr/text_capture.h"
#include "screenshots/ocr/text_recognition.h"
#include "screenshots/screenshot_dir.h"

#include "support/command_harness.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vantorix::app {
namespace {

namespace fs = std::filesystem;
using test_support::CommandHarness;

// A white picture the fake screen hands out for every still.
platform::Image white_picture() {
  platform::Image image;
  image.width = 40;
  image.height = 20;
  // Four bytes per pixel, 40 * 20 * 4 = 3200, all 255 and so white and opaque. Starting with
  // size_t keeps the product out of int.
  image.rgba.assign(std::size_t{40} * 20 * 4, 255);
  return image;
}

class TextCaptureTask : public ::testing::Test {
 protected:
  // The tests keep the same fakes they register here, so they can set answers beforehand and read
  // calls afterwards. Services passed as null are ones these captures do without.
  TextCaptureTask() {
    // The layout and the shareable content describe the same display with id 1, which is the
    // display the captured area names.
    screen_->set_layout(platform::DisplayLayout{{platform::DisplayInfo{1, {0, 0, 1440, 900}, 1.0, true}}, 1});
    screen_->set_content(platform::ShareableContent{{platform::DisplayInfo{1, {0, 0, 1440, 900}, 1.0, true}}, {}, {}});
    screen_->set_image(white_picture());
    harness_.states().manage(screenshots::ScreenshotDir{folder_.path() / "Screenshots"});
    harness_.states().manage(recording::CaptureServices{screen_, pointer_, nullptr, nullptr, clipboard_, nullptr});
    harness_.states().manage(SystemServices{nullptr, nullptr, clipboard_, std::make_shared<platform::fake::FakeOpener>()});
    harness_.states().manage(screenshots::TextRecognition{recognizer_});
    harness_.states().manage(screenshots::TextCaptureState{});
    harness_.set_primary_monitor(MonitorInfo{0, 0, 1440, 900, 1.0});
  }

  // Runs a capture of an area and the main loop until the toast is there.
  std::vector<std::pair<std::string, WindowRecord>> capture() {
    // The area measures 40 by 20 at scale 1.0, the same as the white picture, and these numbers
    // come back as width and height in the outcome.
    run_text_capture(harness_.application(), settings::AreaSelection{1, 100, 100, 40, 20, std::nullopt, std::nullopt});
    auto& loop = harness_.application().runtime().main_loop();
    // Collected over all rounds, because taking the changes from the harness can yield them in
    // several portions.
    std::vector<std::pair<std::string, WindowRecord>> changes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      // Needed before each round, so that a loop that ran out of work in the last one can run
      // again.
      loop.restart();
      loop.run_for(std::chrono::milliseconds(20));
      for (auto& change : harness_.take_window_changes()) changes.push_back(std::move(change));
      // Stops at a creation and not at just any change, since replacing an open toast reports
      // "destroy" first. If the deadline passes, the changes so far are returned, so callers check
      // them before using back().
      if (!changes.empty() && changes.back().first == "create") break;
    }
    return changes;
  }
  std::string outcome() { return CommandHarness::marked_text(harness_.call("text_capture_result", "{}")); }

  test_support::TemporaryFolder folder_;
  std::shared_ptr<platform::fake::FakeScreenCapture> screen_ = std::make_shared<platform::fake::FakeScreenCapture>();
  std::shared_ptr<platform::fake::FakePointer> pointer_ = std::make_shared<platform::fake::FakePointer>();
  std::shared_ptr<platform::fake::FakeClipboard> clipboard_ = std::make_shared<platform::fake::FakeClipboard>();
  std::shared_ptr<platform::fake::FakeImageRecognizer> recognizer_ =
      std::make_shared<platform::fake::FakeImageRecognizer>();
  CommandHarness harness_{commands::text_capture_commands()};
};

TEST_F(TextCaptureTask, CopiesTheTextStoresTheOutcomeAndOpensTheToastWithNoFileLeft) {
  platform::Recognition seen;
  seen.text = {platform::TextObservation{platform::TextReading{"Order 4821", 0.9f, {}}, {0.1, 0.4, 0.8, 0.2}}};
  // The answer has to be waiting before the capture starts, because the recogniser is called while
  // capture() runs.
  recognizer_->answer_next(seen);
  const auto changes = capture();
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back().second.config.label, "text-toast");
  EXPECT_EQ(changes.back().second.config.height, 132);
  EXPECT_EQ(clipboard_->texts(), (std::vector<std::string>{"Order 4821"}));
  EXPECT_TRUE(outcome().starts_with(R"({"result":{"text":"Order 4821",)"));
  // The start and the end are compared separately, which leaves the members between them open.
  EXPECT_TRUE(outcome().ends_with(R"("width":40,"height":20},"copied":"text","error":null})"));
  // The recogniser was given the PNG of the still, and nothing of it stays in the folder.
  ASSERT_EQ(recognizer_->calls().size(), 1u);
  EXPECT_TRUE(recognizer_->calls()[0].starts_with("\x89PNG"));
  // Also shows that the folder exists, as is_empty throws for a missing one.
  EXPECT_TRUE(fs::is_empty(folder_.path() / "Screenshots"));
}

TEST_F(TextCaptureTask, ShowsAFailedCaptureInTheToastAndCopiesNothing) {
  // From now on the screen hands out an error in place of a picture, so the capture ends before
  // recognition.
  screen_->set_image(common::AppError::message("the display went away"));
  const auto changes = capture();
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back().second.config.height, 116);
  // The error is given a prefix that says which part failed, and both result and copied are null.
  EXPECT_EQ(outcome(), R"({"result":null,"copied":null,"error":"The screenshot failed: the display went away"})");
  EXPECT_TRUE(clipboard_->texts().empty());
  EXPECT_TRUE(recognizer_->calls().empty());
}

// Two captures in a row: the first leaves its toast open, which the second then has to replace.
TEST_F(TextCaptureTask, CopiesTheFirstPayloadWhenThereIsNoTextAndReplacesAnOpenToast) {
  platform::Recognition codes;
  codes.codes = {platform::CodeObservation{"https://a.example", "VNBarcodeSymbologyQR", {}},
                 platform::CodeObservation{"second", "VNBarcodeSymbologyQR", {}}};
  recognizer_->answer_next(codes);
  // Refuses one copy; the second capture below gets its text onto the clipboard.
  clipboard_->fail_next("refused");
  const auto first = capture();
  ASSERT_FALSE(first.empty());
  // The clipboard refused: the codes are shown, nothing is said to be copied.
  EXPECT_EQ(first.back().second.config.height, 72 + 2 * 56);
  EXPECT_TRUE(outcome().ends_with(R"("copied":null,"error":null})"));

  // An answer serves one capture, so it is queued again for the second.
  recognizer_->answer_next(codes);
  const auto second = capture();
  // Guards the next line, where size() - 2 would wrap around to a huge index with fewer than two
  // changes.
  ASSERT_GE(second.size(), 2u);
  EXPECT_EQ(second[second.size() - 2].first, "destroy");
  EXPECT_EQ(second.back().second.config.height, 72 + 2 * 56);
  // One entry after two captures: the refused copy left none, and of the two payloads just the
  // first is copied.
  EXPECT_EQ(clipboard_->texts(), (std::vector<std::string>{"https://a.example"}));
  EXPECT_TRUE(outcome().ends_with(R"("copied":"barcode","error":null})"));
}

}  // namespace
}  // namespace vantorix::app
