/*
 * Drives the two stages a step's screenshot passes through, encoding and then text recognition, by
 * direct calls on one thread, and also checks the recovery of drafts left capturing. Each image
 * test hands encode_step_image a request whose asset id is a step's id, then closes the OcrChannel
 * and pops it to see whether the image was passed on. A closed channel still gives what was
 * queued, and comes back empty otherwise. What the stages leave behind is read from the shared
 * record: the step list, the latencies and the recognised lines.
 */
#include "sop/session/step_images.h"

#include "sop/session/capture_finish.h"
#include "sop/session/sop_services.h"

#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <atomic>

namespace vantorix::sop {
namespace {

namespace fs = std::filesystem;

// A capture's shared record without threads: the encoder and recognition steps are called one by
// one, with a clock the test moves.
struct Images {
  test_support::TemporaryFolder folder;
  std::shared_ptr<SopServices> services = std::make_shared<SopServices>();
  SessionShared shared;
  // Starts an hour past the clock's epoch, so a click time a little earlier than now is still a
  // positive time.
  Clock::time_point now = Clock::time_point(std::chrono::hours(1));
  std::atomic<int> recognitions = 0;
  bool fails_png = false;

  Images() {
    // The services below capture this, so they may be called only while this object lives. The
    // atomic member already keeps it from being copied or moved away from under them.
    services->now = [this] { return now; };
    services->write_png = [this](const fs::path& path, std::uint32_t, std::uint32_t,
                                 std::span<const std::uint8_t>) -> common::Result<void> {
      // Fails before the file is touched, so a failed write leaves no image behind.
      if (fails_png) return common::AppError::message("Could not write the image: read-only");
      test_support::write_file_text(path, "png");
      return {};
    };
    services->recognize_text = [this](std::span<const std::uint8_t>) -> common::Result<RecognizedText> {
      ++recognitions;
      RecognizedText text;
      text.width = 100;
      text.height = 100;
      // The box is a fraction of the image: it spans 0.4 to 0.6 across and 0.4 to 0.5 down, so the
      // press of request() at (0.5, 0.45) is in its middle.
      text.lines = {RecognizedLine{"Export", 0.9F, platform::Rect{0.4, 0.4, 0.2, 0.1}, {}}};
      return text;
    };
    shared.services = services;
    shared.draft_folder = folder.path();
    fs::create_directories(folder.path() / "assets");
    *shared.steps.lock() = new_step_builder("abc", false);
  }

  // The returned string is made before the lock in steps is released, so the id is read while the
  // list is still locked. Without a label the step gets no target at all, not a target with an
  // empty label.
  std::string add_step(std::optional<std::string> label) {
    auto steps = shared.steps.lock();
    StepRecord step;
    // Within the 100 by 100 bounds of request() this is the same spot as its relative position
    // (0.5, 0.45).
    step.point = platform::Point{50, 45};
    if (label) {
      step.target = StepTarget{};
      step.target->label = label;
    }
    return push_step(*steps, std::move(step), true).id;
  }

  FrameRequest request(const std::string& id) {
    FrameRequest r;
    r.point_inside = true;
    r.relative_x = 0.5;
    r.relative_y = 0.45;
    r.asset_id = id;
    r.path = folder.path() / "assets" / (id + ".png");
    // Four bytes are one RGBA pixel, which matches the width and height of 1 set below.
    r.pixels = std::vector<std::uint8_t>(4);
    // The clock stands still until a test moves it, so the latency measured at saving is exactly
    // 30 ms.
    r.click_time = now - std::chrono::milliseconds(30);
    r.width = r.height = 1;
    r.bounds_width = r.bounds_height = 100;
    return r;
  }
};

TEST(StepImages, AnUnlabelledStepIsNamedFromTheTextNearItsPress) {
  Images images;
  const std::string id = images.add_step(std::nullopt);
  OcrChannel ocr;
  encode_step_image(images.shared, images.request(id), ocr);
  EXPECT_TRUE(fs::exists(images.folder.path() / "assets" / (id + ".png")));
  EXPECT_EQ(images.shared.latency.lock()->saved, std::vector<std::uint64_t>{30});
  ocr.close();
  auto queued = ocr.pop();
  ASSERT_TRUE(queued);
  // The step has no label, so the queued image also asks for one to be found in its text.
  EXPECT_TRUE(queued->find_label);
  recognize_step_image(images.shared, *queued);
  EXPECT_EQ(images.shared.steps.lock()->steps[0].recognized_label, "Export");
  EXPECT_EQ(images.shared.recognized.lock()->at(id).size(), 1u) << "blur suggestions keep the lines";
}

TEST(StepImages, ALabelledStepWithoutBlurSuggestionsIsNotRecognised) {
  Images images;
  // With the label known and blur suggestions off, neither of the two reasons to read the image is
  // left, so nothing is queued.
  images.shared.settings.suggest_blur = false;
  const std::string id = images.add_step("Save");
  OcrChannel ocr;
  encode_step_image(images.shared, images.request(id), ocr);
  ocr.close();
  EXPECT_FALSE(ocr.pop());
}

TEST(StepImages, DeletedStepsAndUnwritableImagesGoNoFurther) {
  Images images;
  OcrChannel ocr;
  // No step with this id was ever added, as after a deletion, so the encoder must stop before it
  // writes the image.
  encode_step_image(images.shared, images.request("abc-404"), ocr);
  EXPECT_FALSE(fs::exists(images.folder.path() / "assets" / "abc-404.png"));
  images.fails_png = true;
  const std::string id = images.add_step(std::nullopt);
  testing::internal::CaptureStderr();
  encode_step_image(images.shared, images.request(id), ocr);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("[sop] could not write "), std::string::npos);
  EXPECT_NE(log.find("Could not write the image: read-only"), std::string::npos);
  // A latency counts only once the image is saved; the failed write adds none.
  EXPECT_TRUE(images.shared.latency.lock()->saved.empty());
  ocr.close();
  EXPECT_FALSE(ocr.pop()) << "nothing to recognise";
}

TEST(StepImages, RecognitionTakenUpAfterTheDrainDeadlineChangesNothing) {
  Images images;
  const std::string id = images.add_step(std::nullopt);
  OcrChannel ocr;
  encode_step_image(images.shared, images.request(id), ocr);
  ocr.close();
  auto queued = ocr.pop();
  ASSERT_TRUE(queued);
  *images.shared.drain_deadline.lock() = images.now + std::chrono::seconds(6);
  // One millisecond past the deadline set 6 s ahead. The image was queued before that, so it is
  // the recognition step itself that has to notice the time.
  images.now += std::chrono::milliseconds(6001);
  recognize_step_image(images.shared, *queued);
  // Zero calls show that the deadline is checked before the recogniser runs, not just before its
  // result is stored.
  EXPECT_EQ(images.recognitions, 0);
  EXPECT_TRUE(images.shared.latency.lock()->ocr.empty());
  EXPECT_FALSE(images.shared.steps.lock()->steps[0].recognized_label);
  EXPECT_TRUE(images.shared.recognized.lock()->empty());
}

TEST(CaptureRecovery, DraftsLeftCapturingAreMarkedDoneAndOthersLeftAlone) {
  test_support::TemporaryFolder folder;
  const fs::path sops = folder.path() / "sops";
  SopCaptureFile capturing;
  capturing.id = "a";
  capturing.updated_at = 1234;
  capturing.status = CaptureStatus::Capturing;
  ASSERT_TRUE(write_sop_capture(sops / "a", capturing));
  SopCaptureFile done = capturing;
  done.status = CaptureStatus::Done;
  ASSERT_TRUE(write_sop_capture(sops / "b", done));
  // Kept as text so that the comparison below also catches a rewrite that would leave the same
  // values in the file.
  const std::string done_text = test_support::read_file_text(sops / "b" / "capture.json");
  fs::create_directories(sops / "c");
  // The status alone must not be enough: the file names another format, so it has to stay as it
  // is, byte for byte.
  test_support::write_file_text(sops / "c" / "capture.json", R"({"format":"other","status":"capturing"})");
  // A loose file and a folder without a capture.json are both things the scan has to step over
  // without stopping.
  test_support::write_file_text(sops / "loose.json", "{}");
  fs::create_directories(sops / "empty");
  fs::create_directories(folder.path() / "outside");
  ASSERT_TRUE(write_sop_capture(folder.path() / "outside", capturing));
  // The linked folder holds a draft that is still capturing and would be recovered if the scan
  // followed the link.
  fs::create_directory_symlink(folder.path() / "outside", sops / "link");

  recover_interrupted_sop_captures(sops);
  auto recovered = read_sop_capture(sops / "a");
  ASSERT_TRUE(recovered);
  EXPECT_EQ(recovered->status, CaptureStatus::Done);
  EXPECT_EQ(recovered->updated_at, 1234u) << "recovery keeps the time of the last write";
  EXPECT_EQ(test_support::read_file_text(sops / "b" / "capture.json"), done_text);
  EXPECT_EQ(test_support::read_file_text(sops / "c" / "capture.json"), R"({"format":"other","status":"capturing"})");
  EXPECT_EQ(read_sop_capture(folder.path() / "outside")->status, CaptureStatus::Capturing)
      << "nothing is written through a link";
  // A folder that does not exist has nothing to recover. There is no result to check: the test
  // fails only if the call throws.
  recover_interrupted_sop_captures(folder.path() / "missing");
}

}  // namespace
}  // namespace vantorix::sop
