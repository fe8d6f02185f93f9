/*
 * Exercises a mutex-like wrapper that owns its value and hands it out through a lock object. The
 * lock object marks the value as poisoned when an exception unwinds through it; the mark stays
 * until clear_poison is called, and meanwhile the value is reached through recover or
 * lock_ignoring_poison. Inner scopes release a named lock before the next one is taken.
 */
#include "common/guarded.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vantorix::common {
namespace {

struct Settings {
  int delay_ms = 0;
  std::string title;
};

void update_then_throw(Guarded<Settings>& guarded) {
  try {
    // Declared inside the try block, so it is destroyed during unwinding, before the handler runs.
    auto settings = guarded.lock();
    settings->delay_ms = 3000;
    throw std::runtime_error("failed half way");
  } catch (const std::runtime_error&) {
  }
}

TEST(Guarded, LockGivesTheValue) {
  Guarded<Settings> guarded(Settings{5, "first"});
  {
    auto settings = guarded.lock();
    ASSERT_FALSE(settings.is_poisoned());
    EXPECT_EQ(settings->title, "first");
    settings->delay_ms = 10;
  }
  EXPECT_EQ(guarded.lock()->delay_ms, 10);
  EXPECT_FALSE(guarded.is_poisoned());
}

TEST(Guarded, ExceptionLeavingTheLockPoisonsItAndTheValueStaysReachable) {
  Guarded<Settings> guarded;
  update_then_throw(guarded);
  EXPECT_TRUE(guarded.is_poisoned());

  {
    auto settings = guarded.lock();
    ASSERT_TRUE(settings.is_poisoned());
    EXPECT_EQ(settings.recover().delay_ms, 3000);
  }
  EXPECT_EQ(guarded.lock_ignoring_poison()->delay_ms, 3000);
  // Looking at a poisoned value does not make it sound.
  EXPECT_TRUE(guarded.lock().is_poisoned());

  {
    auto settings = guarded.lock_ignoring_poison();
    *settings = Settings{};
    // The value is reset first and the mark removed while the lock is still held, so no other
    // thread can see the old value unpoisoned.
    guarded.clear_poison();
  }
  auto settings = guarded.lock();
  EXPECT_FALSE(settings.is_poisoned());
  EXPECT_EQ(settings->delay_ms, 0);
}

TEST(Guarded, ExceptionsThatDoNotLeaveTheLockDoNotPoisonIt) {
  Guarded<Settings> guarded;
  {
    auto settings = guarded.lock();
    try {
      throw std::runtime_error("handled inside");
    } catch (const std::runtime_error&) {
      settings->title = "handled";
    }
  }
  EXPECT_FALSE(guarded.is_poisoned());

  // A lock taken and released normally by a destructor that runs while another exception unwinds.
  struct LocksOnDestruction {
    Guarded<Settings>& guarded;
    // An exception is already in flight when this lock is taken, so merely finding one in flight
    // at release must not count as poisoning.
    ~LocksOnDestruction() { guarded.lock()->delay_ms = 7; }
  };
  try {
    LocksOnDestruction cleanup{guarded};
    throw std::runtime_error("unrelated");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(guarded.is_poisoned());
  EXPECT_EQ(guarded.lock()->delay_ms, 7);
}

TEST(Guarded, ConcurrentUpdatesAreNotLost) {
  Guarded<long> counter;
  constexpr int kThreads = 4;
  constexpr int kIncrements = 50'000;
  {
    // The jthreads join when this vector goes out of scope, so the total of 4 * 50,000 = 200,000
    // is read after the last increment.
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
      threads.emplace_back([&counter] {
        for (int i = 0; i < kIncrements; ++i) ++*counter.lock();
      });
    }
  }
  EXPECT_EQ(*counter.lock(), long{kThreads} * kIncrements);
}

}  // namespace
}  // namespace vantorix::common
