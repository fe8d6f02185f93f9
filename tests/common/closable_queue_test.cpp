/*
 * Checks a queue of capacity one between a producer thread and the reading thread: push_waiting
 * blocks until there is room or the queue is closed, and pop drains what was stored before it
 * reports the end with nullopt.
 */
#include "common/closable_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vantorix::common {
namespace {

TEST(ClosableQueue, AWaitingPushHandsOverEveryItemInOrderThroughABoundedQueue) {
  ClosableQueue<int> queue(1);
  std::thread producer([&] {
    for (int item = 0; item < 100; ++item) ASSERT_TRUE(queue.push_waiting(item));
    queue.close();
  });
  std::vector<int> taken;
  while (auto item = queue.pop()) taken.push_back(*item);
  producer.join();
  ASSERT_EQ(taken.size(), 100u);
  for (int item = 0; item < 100; ++item) EXPECT_EQ(taken[static_cast<std::size_t>(item)], item);
}

TEST(ClosableQueue, AWaitingPushIntoAFullQueueGivesUpWhenTheReaderCloses) {
  ClosableQueue<int> queue(1);
  ASSERT_TRUE(queue.push(1));
  EXPECT_FALSE(queue.push(2)) << "full";
  // Starts as true so that only the refused push can turn it false.
  bool pushed = true;
  std::thread producer([&] { pushed = queue.push_waiting(2); });
  queue.close();
  producer.join();
  EXPECT_FALSE(pushed);
  EXPECT_EQ(queue.pop(), 1);
  EXPECT_EQ(queue.pop(), std::nullopt);
}

}  // namespace
}  // namespace vantorix::common
