/*
 * Drives DocExportImages with download functions that return made-up pictures, so nothing here
 * touches the network. A fetch downloads a list of addresses and keeps the bytes as a batch under
 * an id; take hands that batch out once and release drops it. The tests cover the number of
 * parallel downloads, the order of results, the byte budget, and the limits on how long and how
 * many batches are kept.
 */
#include "agents/doc_export_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace vantorix::agents {
namespace {

// A PNG header of 4 × 3 and `extra` bytes more.
std::string picture(std::size_t extra = 0) {
  // The length is given because the literal holds zero bytes, at the first of which the string
  // would otherwise end.
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x03", 24);
  return bytes + std::string(extra, 'p');
}

// The address ends in its index, from which the first test's download function tells which picture
// is asked for.
std::vector<std::string> addresses(std::size_t count) {
  std::vector<std::string> urls;
  for (std::size_t i = 0; i < count; ++i) urls.push_back("https://images.example.com/" + std::to_string(i));
  return urls;
}

TEST(DocExportImages, DownloadsFourAtATimeAndKeepsThePicturesInTheirOrder) {
  std::mutex mutex;
  std::condition_variable changed;
  int in_flight = 0;
  int most_in_flight = 0;
  std::vector<std::string> asked;
  // Each download waits until four are under way (or a deadline passes), so fewer workers show.
  auto fetch = [&](std::string_view url) -> common::Result<std::string> {
    // The function runs on several worker threads at once, so the counters and the list are
    // touched under this lock alone.
    std::unique_lock lock(mutex);
    asked.emplace_back(url);
    most_in_flight = std::max(most_in_flight, ++in_flight);
    changed.notify_all();
    // The last downloads can no longer gather four, so the tenth request lets everyone go. The two
    // seconds keep the test from hanging if there are fewer workers; the count of most in flight
    // then fails.
    changed.wait_for(lock, std::chrono::seconds(2), [&] { return in_flight >= 4 || asked.size() == 10; });
    --in_flight;
    // One failed download and one body that is no picture: both must leave a gap without failing
    // the batch.
    if (url.ends_with("/3")) return common::AppError::message("The image could not be downloaded");
    if (url.ends_with("/5")) return std::string("no picture at all");
    // The size tells the pictures apart: address 7 gives 24 + 7 = 31 bytes, so a result in the
    // wrong place shows.
    return picture(url.back() - '0');
  };
  DocExportImages images;
  const auto batch = images.fetch(addresses(10), fetch);
  ASSERT_TRUE(batch);
  EXPECT_EQ(most_in_flight, 4);
  EXPECT_EQ(asked.size(), 10U);
  ASSERT_EQ(batch->images.size(), 10U);
  for (std::size_t i = 0; i < 10; ++i) {
    if (i == 3 || i == 5) {
      EXPECT_FALSE(batch->images[i]) << i << " is missing";
    } else {
      EXPECT_EQ(batch->images[i], (HeldImage{"image/png", 4, 3, 24 + i})) << i;
    }
  }
  const auto bytes = images.take(batch->batch_id);
  ASSERT_TRUE(bytes);
  // The bytes keep the places of the addresses too, with an empty string where a picture is
  // missing.
  EXPECT_EQ((*bytes)[7], picture(7));
  EXPECT_EQ((*bytes)[3], "");
  EXPECT_FALSE(images.take(batch->batch_id)) << "taken once";
}

TEST(DocExportImages, PastTheBudgetNothingMoreIsFetchedAndNothingKept) {
  std::atomic<int> fetched = 0;
  DocExportImages images(DocExportImageLimits{.budget_bytes = 1000});
  const auto batch = images.fetch(addresses(40), [&](std::string_view) -> common::Result<std::string> {
    ++fetched;
    // 24 bytes of header and 476 more.
    return picture(476);  // 500 bytes
  });
  ASSERT_FALSE(batch);
  EXPECT_EQ(batch.error().display(), kArticleTooLargeToExport);
  // The third picture brings the total to 1500 and passes the 1000 allowed; beyond those three,
  // each of the four workers may have one more download under way.
  EXPECT_LE(fetched.load(), 3 + 4) << "the workers stop once the budget is passed";

  const auto within =
      images.fetch(addresses(2), [](std::string_view) -> common::Result<std::string> { return picture(476); });
  ASSERT_TRUE(within) << "exactly the budget is allowed";
  // The first id goes to the first batch that is kept, so a refused one must not use up a number.
  EXPECT_EQ(within->batch_id, "1") << "the refused download kept no batch";
}

TEST(DocExportImages, BatchesNotTakenInTimeOrBeyondTheMostKeptAreDropped) {
  auto now = std::chrono::steady_clock::time_point{};
  // The clock reads `now` by reference, so adding to it moves the store's time without waiting.
  DocExportImages images(DocExportImageLimits{.keep_for = std::chrono::minutes(5), .most_batches = 2},
                         [&now] { return now; });
  const auto one = [](std::string_view) -> common::Result<std::string> { return picture(); };
  const auto first = images.fetch(addresses(1), one);
  now += std::chrono::minutes(5);
  const auto second = images.fetch(addresses(1), one);
  const auto third = images.fetch(addresses(1), one);
  const auto fourth = images.fetch(addresses(1), one);
  EXPECT_FALSE(images.take(first->batch_id)) << "expired";
  EXPECT_FALSE(images.take(second->batch_id)) << "the oldest beyond two";
  EXPECT_TRUE(images.take(third->batch_id));
  EXPECT_TRUE(images.take(fourth->batch_id));
}

TEST(DocExportImages, AReleasedBatchIsGoneAtOnceAndLeavesItsPlaceToTheNext) {
  DocExportImages images(DocExportImageLimits{.most_batches = 2});
  const auto one = [](std::string_view) -> common::Result<std::string> { return picture(); };
  const auto refused = images.fetch(addresses(1), one);
  const auto other = images.fetch(addresses(1), one);
  images.release(refused->batch_id);
  images.release(refused->batch_id);  // released twice, or never kept: nothing to free
  images.release("no such batch");
  // One of the two places was freed, so this batch fits beside the one still held, and both can be
  // taken below.
  const auto next = images.fetch(addresses(1), one);
  EXPECT_FALSE(images.take(refused->batch_id));
  EXPECT_TRUE(images.take(other->batch_id)) << "the released batch, not another export's, made room";
  EXPECT_TRUE(images.take(next->batch_id));
}

}  // namespace
}  // namespace vantorix::agents
