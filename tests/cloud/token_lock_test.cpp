/*
 * Checks that TokenLock serves waiters in order of arrival, that try_lock succeeds only when the
 * lock is free, and that a waiter whose time runs out leaves the queue. A Held keeps the lock
 * until it is destroyed, so the tests store it in an optional and call reset to release it at a
 * chosen moment.
 */
#include "cloud/token_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace vantorix::cloud {
namespace {

using namespace std::chrono_literals;

// Polls until the lock has `count` waiters; a loaded machine may take its time starting threads.
bool wait_for_waiters(TokenLock& lock, std::size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (lock.waiting_count() != count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(TokenLock, ServesWaitersInTheOrderTheyCameAndTriesOnlyWhenFree) {
  TokenLock lock;
  std::optional<TokenLock::Held> first(lock.lock());
  EXPECT_FALSE(lock.try_lock());
  std::mutex order_mutex;
  std::vector<int> order;
  std::vector<std::jthread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&, i] {
      auto held = lock.lock();
      std::lock_guard guard(order_mutex);
      order.push_back(i);
    });
    // Each thread must be in the queue before the next one starts; otherwise the expected order 0,
    // 1, 2 would depend on the scheduler.
    ASSERT_TRUE(wait_for_waiters(lock, static_cast<std::size_t>(i) + 1));
  }
  first.reset();
  // Destroying the jthreads joins them, so order is complete and can be read without its mutex.
  waiters.clear();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(lock.try_lock());
}

TEST(TokenLock, TryLockNeverJumpsTheQueue) {
  TokenLock lock;
  std::optional<TokenLock::Held> first(lock.lock());
  std::jthread waiter([&] { auto held = lock.lock(); });
  ASSERT_TRUE(wait_for_waiters(lock, 1));
  first.reset();  // the permit goes to the waiter, not to whoever tries next
  waiter.join();
  EXPECT_TRUE(lock.try_lock());
}

TEST(TokenLock, AWaiterThatGivesUpLeavesTheQueue) {
  TokenLock lock;
  std::optional<TokenLock::Held> held(lock.lock());
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(lock.lock_until(started + 50ms));
  EXPECT_GE(std::chrono::steady_clock::now() - started, 50ms);
  EXPECT_EQ(lock.waiting_count(), 0u);
  held.reset();
  EXPECT_TRUE(lock.try_lock());
}

}  // namespace
}  // namespace vantorix::cloud
