/*
 * Checks the conversion of wall-clock times to whole milliseconds since the Unix epoch, first with
 * fixed times and then against the running clock.
 */
#include "common/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace vantorix::common {
namespace {

using std::chrono::system_clock;
using namespace std::chrono_literals;

// Parts of a millisecond are dropped, not rounded: 1,999,999,900 ns is 1999.9999 ms and gives
// 1999. Times before the epoch give 0, since the unsigned result has no room for them. The casts
// are needed because the clock's tick may be coarser than a nanosecond.
TEST(UnixMs, ConvertsWallClockTimesTruncatingAndClampingAtTheEpoch) {
  struct Row {
    system_clock::time_point time;
    std::uint64_t expected;
  };
  const system_clock::time_point epoch{};
  const Row rows[] = {
      {epoch, 0},
      {epoch + std::chrono::duration_cast<system_clock::duration>(1'999'999'900ns), 1999},
      {epoch + 1ms, 1},
      {epoch + std::chrono::duration_cast<system_clock::duration>(999us), 0},
      {epoch - std::chrono::duration_cast<system_clock::duration>(1ns), 0},
      {std::chrono::sys_days{std::chrono::year{1969} / 7 / 20}, 0},
      {std::chrono::sys_days{std::chrono::year{2024} / 1 / 1} + 12h + 345ms, 1'704'110'400'345},
      // Past 2038 and far past 2^32 ms: the value must not be narrowed anywhere.
      {std::chrono::sys_days{std::chrono::year{2200} / 1 / 1}, 7'258'118'400'000},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(unix_ms_at(row.time), row.expected) << row.time.time_since_epoch().count();
  }
}

// The exact value can't be known, so it is held between two readings taken just before and just
// after.
TEST(UnixMs, NowReadsTheWallClock) {
  const std::uint64_t before = unix_ms_at(system_clock::now());
  const std::uint64_t now = now_unix_ms();
  const std::uint64_t after = unix_ms_at(system_clock::now());
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

}  // namespace
}  // namespace vantorix::common
