/*
 * Tests file dialogs that are answered by the program instead of a person. Answers are queued with
 * `answer`, and each panel logs its request and takes the next one, waiting if there is none.
 * `close` ends the waiting and makes later panels fail at once. The tests cover answers queued
 * beforehand, then panels opened on other threads.
 */
#include "app/headless/headless_dialogs.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace vantorix::app::headless {
namespace {

using namespace std::chrono_literals;

class RecordedLines final : public platform::PrivateLineFile {
 public:
  void write_line(std::string_view line) override {
    const std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
  }
  // Returns a copy made under the lock, so the caller can read it while more lines are being
  // written.
  std::vector<std::string> lines() {
    const std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Flattens the nested answer from the outside in: the call failed, nobody chose, the place can't
// be used, or the path itself.
std::string outcome(const common::Result<platform::DialogAnswer>& answer) {
  if (!answer) return "failed: " + answer.error().display();
  if (!*answer) return "cancelled";
  if (!(*answer)->is_local()) return "unusable: " + (*answer)->unusable_reason;
  return (*answer)->path.string();
}

TEST(HeadlessDialogs, EachPanelIsLoggedAndTakesTheNextAnswer) {
  auto log = std::make_shared<RecordedLines>();
  HeadlessDialogs dialogs(log);
  // A folder panel takes the first path of its list and drops the rest. The next panel therefore
  // gets the next queued answer, a cancel, and not `/ignored`.
  dialogs.answer(std::vector<std::string>{"/home/u/Exports", "/ignored"});
  dialogs.answer(std::nullopt);
  dialogs.answer(std::vector<std::string>{});
  dialogs.answer(std::vector<std::string>{"relative/place"});

  EXPECT_EQ(outcome(dialogs.choose_folder({"Choose where to save the exports", "/home/u/Videos"})), "/home/u/Exports");
  EXPECT_EQ(outcome(dialogs.choose_save_location({"/home/u/Downloads", "Report 2.PDF", {{"PDF", {"PDF"}}}})),
            "cancelled");
  EXPECT_EQ(outcome(dialogs.choose_folder({})), "cancelled") << "an empty list picks nothing";
  EXPECT_EQ(outcome(dialogs.choose_folder({})), "unusable: relative/place is not an absolute path");

  const std::vector<std::string> lines = log->lines();
  // The cancelled and unusable panels are logged as well, one line for each of the four.
  ASSERT_EQ(lines.size(), 4U);
  EXPECT_EQ(
      lines[0],
      R"({"op":"dialog","kind":"folder","title":"Choose where to save the exports","startFolder":"/home/u/Videos"})");
  EXPECT_EQ(lines[1], R"({"op":"dialog","kind":"save","startFolder":"/home/u/Downloads","proposedName":"Report 2.PDF",)"
                      R"("filters":[{"title":"PDF","extensions":["PDF"]}]})");
}

TEST(HeadlessDialogs, WaitingPanelsAreAnsweredInOrderAndClosedAtExit) {
  // Without a log the panels still work.
  HeadlessDialogs dialogs(nullptr);
  auto first = std::async(std::launch::async, [&] { return outcome(dialogs.choose_folder({})); });
  // Nothing has been queued yet, so the panel must still be blocked after 50 ms.
  EXPECT_EQ(first.wait_for(50ms), std::future_status::timeout) << "a panel waits for its answer";
  dialogs.answer(std::vector<std::string>{"/first"});
  EXPECT_EQ(first.get(), "/first");

  auto second = std::async(std::launch::async, [&] { return outcome(dialogs.choose_folder({})); });
  auto third = std::async(std::launch::async, [&] { return outcome(dialogs.choose_folder({})); });
  // Either thread may reach its panel before or after this call. The result is the same, because
  // closing wakes the panels that wait and is remembered for those that come later.
  dialogs.close();
  EXPECT_EQ(second.get(), "failed: the application is closing");
  EXPECT_EQ(third.get(), "failed: the application is closing");
  EXPECT_EQ(outcome(dialogs.choose_folder({})), "failed: the application is closing") << "nobody answers any more";
}

}  // namespace
}  // namespace vantorix::app::headless
