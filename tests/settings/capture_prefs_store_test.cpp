/*
 * Checks when, and in what order, the store writes the preferences file. The fixture gives the
 * store a WriteLog as its file writer, which records a write and still makes it on disk. Bar moves
 * are written after a delay, commands write at once, and destroying the store runs a write that is
 * still pending. The tests steer this through the delay they pass: an hour leaves the write to
 * destruction, while 1ms lets it compete with commands. The log must outlive the store, because
 * the writer holds a pointer to it.
 */
#include "settings/capture_prefs_store.h"

#include "settings/capture_prefs_commands.h"

#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantorix::settings {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test_support::TemporaryFolder;

// Far beyond any test's wait: such tests rely on the store's destruction to run the writer.
constexpr auto kNever = std::chrono::hours(1);
// Upper bound for waits that should succeed; they return as soon as their condition holds, so only
// a failing test takes this long.
constexpr auto kPatience = 10s;

// Records every write the store makes (then makes it), and lets a test hold a write half-way.
class WriteLog {
 public:
  // The callback captures this log by pointer, so a store built with it has to be destroyed before
  // the log is.
  CapturePrefsStoreOptions::FileWrite writer() {
    return [this](const std::filesystem::path& file, const CapturePrefs& prefs) {
      // exchange returns the old value, so a second writer that arrives before the first has
      // cleared the flag finds true and marks the overlap.
      if (in_write_.exchange(true)) overlapped_ = true;
      {
        std::unique_lock lock(mutex_);
        entered_.push_back(Clock::now());
        changed_.notify_all();
        // Waiting gives up the mutex, which lets release() and wait_for_entered() run while the
        // write is held here.
        changed_.wait(lock, [&] { return !held_; });
      }
      // Runs without the mutex, so the log itself does not line up writers and hide an overlap
      // between them.
      auto written = write_capture_areas(file, prefs);
      // Cleared before the write is recorded: a test woken by wait_for_writes() may start another
      // write at once, and that one must not count as overlapping. A write is recorded even when
      // it returned an error.
      in_write_ = false;
      std::lock_guard lock(mutex_);
      writes_.push_back(prefs);
      changed_.notify_all();
      return written;
    };
  }

  // Waits until `count` writes are done; false when they do not come in time.
  bool wait_for_writes(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [&] { return writes_.size() >= count; });
  }
  bool wait_for_entered(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [&] { return entered_.size() >= count; });
  }
  void hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
  }
  void release() {
    std::lock_guard lock(mutex_);
    held_ = false;
    changed_.notify_all();
  }

  std::vector<CapturePrefs> writes() {
    std::lock_guard lock(mutex_);
    return writes_;
  }
  Clock::time_point entered_at(std::size_t index) {
    std::lock_guard lock(mutex_);
    return entered_.at(index);
  }
  bool overlapped() const { return overlapped_; }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<CapturePrefs> writes_;
  std::vector<Clock::time_point> entered_;
  bool held_ = false;
  std::atomic<bool> in_write_ = false;
  std::atomic<bool> overlapped_ = false;
};

class CapturePrefsStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<CapturePrefsStore> make_store(std::chrono::milliseconds delay) {
    return std::make_unique<CapturePrefsStore>(file_, std::nullopt, CapturePrefsStoreOptions{delay, log_.writer()});
  }

  TemporaryFolder folder_;
  // Built from folder_, so it has to stay declared after it; members are initialised in
  // declaration order.
  std::filesystem::path file_ = folder_.path() / kCapturePrefsFileName;
  WriteLog log_;
};

TEST_F(CapturePrefsStoreTest, ABurstOfBarMovesWritesOnceWithTheLastPosition) {
  auto store = make_store(kBarWriteDelay);
  ASSERT_TRUE(store->remember_bar_position("1", {10, 10}));
  ASSERT_TRUE(store->remember_bar_position("1", {20, 20}));
  // Taken before the last move is made, so the measured gap can only be longer than the store's
  // own wait. A timer still running from the first move could fire too early and fail the check.
  const auto last_move = Clock::now();
  ASSERT_TRUE(store->remember_bar_position("1", {30, 40}));
  EXPECT_TRUE(store->saved()) << "a scheduled write counts as saved";
  EXPECT_EQ(store->generation(), 3u);

  ASSERT_TRUE(log_.wait_for_writes(1));
  EXPECT_GE(log_.entered_at(0) - last_move, kBarWriteDelay);
  // Ending the store first flushes anything still pending, so a second write caused by the burst
  // would show up in the count.
  store.reset();
  const auto writes = log_.writes();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].bar_positions.at("1"), (BarPosition{30, 40}));
  EXPECT_EQ(load_capture_prefs(file_)->bar_positions.at("1"), (BarPosition{30, 40}));
}

TEST_F(CapturePrefsStoreTest, AnUnchangedPositionSchedulesNothing) {
  auto store = make_store(kNever);
  ASSERT_TRUE(store->remember_bar_position("2", {5, 5}));
  const auto generation = store->generation();
  // Repeating the same position succeeds but leaves the generation alone. The single write seen
  // after the reset belongs to the first call.
  ASSERT_TRUE(store->remember_bar_position("2", {5, 5}));
  EXPECT_EQ(store->generation(), generation);
  store.reset();
  EXPECT_EQ(log_.writes().size(), 1u);
}

TEST_F(CapturePrefsStoreTest, AnImmediateWriteSupersedesAPendingBarMove) {
  // Commands take the store inside a Guarded, so this test builds its own instead of calling
  // make_store().
  auto store = std::make_unique<common::Guarded<CapturePrefsStore>>(
      CapturePrefsStore(file_, std::nullopt, CapturePrefsStoreOptions{kNever, log_.writer()}));
  ASSERT_TRUE(store->lock()->remember_bar_position("1", {7, 8}));
  // The patch changes only storage, yet the file gets the whole state, so the bar move that was
  // still waiting goes out with this write.
  auto reply = update_capture_prefs(*store, CapturePrefsPatch{{{"vantorix-a", "1"}}, std::nullopt});
  ASSERT_TRUE(reply) << reply.error().display();
  ASSERT_EQ(log_.writes().size(), 1u) << "written at once";
  EXPECT_EQ(log_.writes()[0].bar_positions.at("1"), (BarPosition{7, 8})) << "with the bar move in it";

  store.reset();  // runs the pending delayed write now
  EXPECT_EQ(log_.writes().size(), 1u) << "the superseded delayed write did not write";
}

TEST_F(CapturePrefsStoreTest, APendingMoveIsWrittenWhenTheStoreEnds) {
  auto store = make_store(kNever);
  ASSERT_TRUE(store->remember_bar_position("1", {1, 2}));
  EXPECT_TRUE(log_.writes().empty());
  store.reset();
  ASSERT_EQ(log_.writes().size(), 1u);
  EXPECT_EQ(load_capture_prefs(file_)->bar_positions.at("1"), (BarPosition{1, 2}));
}

TEST_F(CapturePrefsStoreTest, AFailedDelayedWriteIsDroppedAndTheChangeStays) {
  // A regular file stands where a parent folder is needed, so the folder below it cannot be
  // created and the write fails.
  const auto blocked = folder_.path() / "blocked";
  test_support::write_file_text(blocked, "a file where the folder should be");
  std::atomic<int> attempts = 0;
  auto store = std::make_unique<CapturePrefsStore>(
      blocked / "data" / kCapturePrefsFileName, std::nullopt,
      CapturePrefsStoreOptions{kNever, [&](const auto& file, const auto& prefs) {
                                 ++attempts;
                                 return write_capture_areas(file, prefs);
                               }});
  ASSERT_TRUE(store->remember_bar_position("1", {3, 4}));
  EXPECT_EQ(store->snapshot().bar_positions.at("1"), (BarPosition{3, 4}));
  // Destruction runs the pending write, which fails. One attempt shows that it is not tried again.
  store.reset();
  EXPECT_EQ(attempts.load(), 1);
}

TEST_F(CapturePrefsStoreTest, ACommandWaitsForTheDelayedWriteInProgressAndWritesLast) {
  common::Guarded<CapturePrefsStore> store{
      CapturePrefsStore(file_, std::nullopt, CapturePrefsStoreOptions{1ms, log_.writer()})};
  // Has to come before the move: with a 1ms delay the write could otherwise finish before the test
  // gets to hold it.
  log_.hold();
  ASSERT_TRUE(store.lock()->remember_bar_position("1", {9, 9}));
  ASSERT_TRUE(log_.wait_for_entered(1)) << "the delayed write started";

  auto command = std::async(std::launch::async, [&] {
    return update_capture_prefs(store, CapturePrefsPatch{{{"vantorix-a", "after"}}, std::nullopt});
  });
  // The delayed write is stuck inside the log, so a command that is still not ready after 50ms is
  // being kept waiting by it.
  EXPECT_EQ(command.wait_for(50ms), std::future_status::timeout) << "the command waits for the store's lock";
  log_.release();
  ASSERT_EQ(command.wait_for(kPatience), std::future_status::ready);
  ASSERT_TRUE(command.get());

  const auto writes = log_.writes();
  // The order proves the point: the first write lacks the command's key, the second has it, so the
  // older state cannot end up on disk last.
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_FALSE(writes[0].storage.contains("vantorix-a"));
  EXPECT_EQ(writes[1].storage.at("vantorix-a"), "after");
  EXPECT_EQ(*load_capture_prefs(file_), store.lock()->snapshot());
  EXPECT_FALSE(log_.overlapped());
}

TEST_F(CapturePrefsStoreTest, ConcurrentMovesAndCommandsLeaveTheFileAtTheLastState) {
  auto store = std::make_unique<common::Guarded<CapturePrefsStore>>(
      CapturePrefsStore(file_, std::nullopt, CapturePrefsStoreOptions{1ms, log_.writer()}));
  constexpr int kRounds = 200;
  std::thread bar([&] {
    // Three displays take turns, so the final positions come from rounds 198, 199 and 197 for keys
    // "0", "1" and "2".
    for (int i = 0; i < kRounds; ++i) {
      (void)store->lock_ignoring_poison()->remember_bar_position(std::to_string(i % 3), {double(i), double(i)});
    }
  });
  std::thread commands([&] {
    for (int i = 0; i < kRounds; ++i) {
      auto reply = update_capture_prefs(*store, CapturePrefsPatch{{{"vantorix-n", std::to_string(i)}}, std::nullopt});
      EXPECT_TRUE(reply);
    }
  });
  bar.join();
  commands.join();
  // Read only after both threads have joined, so nothing can change the state between this
  // snapshot and the final write.
  const auto last_state = store->lock()->snapshot();
  store.reset();

  EXPECT_FALSE(log_.overlapped()) << "writes never overlap";
  ASSERT_FALSE(log_.writes().empty());
  // A stale delayed write landing after a newer command would make the last entry differ from the
  // snapshot.
  EXPECT_EQ(log_.writes().back(), last_state);
  EXPECT_EQ(load_capture_prefs(file_), last_state);
}

}  // namespace
}  // namespace vantorix::settings
