/*
 * Replays timed mouse presses through a click counter and compares the count returned for each
 * press. Every row gets a fresh counter, so no run of clicks carries over into the next row. The
 * last check gives the constructor its own time limit in place of the default.
 */
#include "platform/click_counter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace vantorix::platform {
namespace {

using namespace std::chrono_literals;

struct Press {
  MouseButton button;
  std::chrono::milliseconds at;
  Point position;
};

TEST(ClickCounter, CountsPressesOfOneButtonCloseInTimeAndPlace) {
  constexpr auto L = MouseButton::Left;
  constexpr auto R = MouseButton::Right;
  struct Row {
    const char* name;
    std::vector<Press> presses;
    std::vector<std::uint32_t> counts;
  };
  // The default limit is inclusive: a gap of 400 ms still counts 2, while 401 ms starts again at
  // 1. In the late-third row the gap is 600 - 100 = 500 ms, so the count falls back to 1.
  const std::vector<Row> rows = {
      {"triple click", {{L, 0ms, {10, 10}}, {L, 150ms, {12, 11}}, {L, 300ms, {11, 9}}}, {1, 2, 3}},
      {"at the double-click time", {{L, 0ms, {10, 10}}, {L, 400ms, {10, 10}}}, {1, 2}},
      {"just after it", {{L, 0ms, {10, 10}}, {L, 401ms, {10, 10}}}, {1, 1}},
      {"too far", {{L, 0ms, {10, 10}}, {L, 100ms, {16, 10}}}, {1, 1}},
      {"another button", {{L, 0ms, {10, 10}}, {R, 100ms, {10, 10}}, {R, 200ms, {10, 10}}}, {1, 1, 2}},
      {"a late third starts again", {{L, 0ms, {10, 10}}, {L, 100ms, {10, 10}}, {L, 600ms, {10, 10}}}, {1, 2, 1}},
      {"a clock that went back", {{L, 100ms, {10, 10}}, {L, 50ms, {10, 10}}}, {1, 1}},
  };
  for (const Row& row : rows) {
    ClickCounter counter;
    std::vector<std::uint32_t> counts;
    for (const Press& press : row.presses) {
      counts.push_back(counter.count_press(press.button, std::chrono::steady_clock::time_point(press.at), press.position));
    }
    EXPECT_EQ(counts, row.counts) << row.name;
  }
  ClickCounter slow(std::chrono::milliseconds(900));
  const auto start = std::chrono::steady_clock::time_point(1s);
  slow.count_press(L, start, {0, 0});
  // 800 ms is past the default limit, so a count of 2 shows that the 900 ms are in force.
  EXPECT_EQ(slow.count_press(L, start + 800ms, {0, 0}), 2u) << "the desktop's own double-click time";
}

}  // namespace
}  // namespace vantorix::platform
