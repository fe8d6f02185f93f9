#include "recording/cursor_log.h"

#include "common/json/json.h"
#include "platform/fake/fake_pointer.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace vantorix::recording {
namespace {

using namespace std::chrono_literals;
using platform::Point;
namespace json = common::json;
using platform::PointerButtons;

constexpr PointerButtons kUp{};
constexpr PointerButtons kLeft{.is_left_down = true, .is_right_down = false};
constexpr PointerButtons kRight{.is_left_down = false, .is_right_down = true};

const platform::Rect kRegion{100, 50, 200, 100};

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A sampler whose start instant and first deadline are both T0.
struct SamplerAt {
  MonotonicClock::time_point t0 = MonotonicClock::time_point{} + 1h;
  CursorSampler sampler{kRegion, t0, t0};

  void poll(std::chrono::milliseconds at, std::optional<Point> position, PointerButtons buttons = kUp) {
    sampler.poll(t0 + at, position, buttons);
  }
};

TEST(CursorSampler, FirstPollSamplesAtZeroNormalisedToTheRegion) {
  SamplerAt s;
  s.poll(0ms, Point{200, 75});
  const CursorLog log = std::move(s.sampler).take();
  ASSERT_EQ(log.samples.size(), 1u);
  EXPECT_EQ(log.samples[0], (CursorSample{0, 0.5, 0.25}));
  EXPECT_EQ(log.display, kRegion);
}

TEST(CursorSampler, SamplesEvery33MsAndCatchesUpAfterAStall) {
  SamplerAt s;
  s.poll(0ms, Point{100, 50});
  for (auto at = 8ms; at <= 32ms; at += 8ms) s.poll(at, Point{100, 50});
  s.poll(33ms, Point{100, 50});
  // Held up for a second: one sample per poll until the deadline has caught up with the clock.
  for (auto at = 1000ms; at < 1400ms; at += 8ms) s.poll(at, Point{100, 50});
  const CursorLog log = std::move(s.sampler).take();
  std::vector<double> times;
  for (const auto& sample : log.samples) times.push_back(sample.t_ms);
  ASSERT_GE(times.size(), 3u);
  EXPECT_EQ(times[0], 0);
  EXPECT_EQ(times[1], 33);
  // Deadline 66 + 33k stays behind the poll 1000 + 8k for k ≤ 37: 38 samples 8 ms apart.
  for (std::size_t k = 0; k < 38; ++k) EXPECT_EQ(times.at(2 + k), 1000 + 8.0 * static_cast<double>(k)) << k;
  EXPECT_GT(times.at(2 + 38) - times.at(2 + 37), 8);
}

TEST(CursorSampler, ClicksArePressesSeenAtAPollWithAKnownPosition) {
  SamplerAt s;
  s.poll(0ms, Point{300, 150}, kLeft);         // held at the start: a click at the first poll
  s.poll(8ms, Point{300, 150}, kLeft);         // still held: no new click
  s.poll(16ms, Point{300, 150}, kUp);          // a press and release between polls leaves nothing
  s.poll(24ms, Point{300, 150}, kUp);
  s.poll(32ms, std::nullopt, kRight);          // pressed where the position is unknown: lost
  s.poll(40ms, Point{100, 50}, kRight);        // and not recorded later either
  s.poll(48ms, Point{100, 50}, kUp);
  s.poll(56ms, Point{400, 250}, kRight);       // outside the region: written as it is
  const CursorLog log = std::move(s.sampler).take();
  ASSERT_EQ(log.clicks.size(), 2u);
  EXPECT_EQ(log.clicks[0], (CursorClick{"left", 0, 1.0, 1.0}));
  EXPECT_EQ(log.clicks[1], (CursorClick{"right", 56, 1.5, 2.0}));
}

TEST(CursorSampler, RegionSmallerThanAPointDividesByOne) {
  const platform::Rect tiny{10, 10, 0.5, 0};
  const auto t0 = MonotonicClock::now();
  CursorSampler sampler(tiny, t0, t0);
  sampler.poll(t0, Point{12.5, 7}, kUp);
  const CursorLog log = std::move(sampler).take();
  ASSERT_EQ(log.samples.size(), 1u);
  EXPECT_EQ(log.samples[0].x, 2.5);
  EXPECT_EQ(log.samples[0].y, -3);
  EXPECT_EQ(log.display, tiny);
}

TEST(CursorSampler, SamplesStopAtTheCapWhileClicksGoOn) {
  SamplerAt s;
  for (std::size_t i = 0; i <= kMaxCursorSamples; ++i) {
    s.poll(std::chrono::milliseconds(33 * i), Point{200, 100}, i % 2 == 0 ? kLeft : kUp);
  }
  const CursorLog log = std::move(s.sampler).take();
  EXPECT_EQ(log.samples.size(), kMaxCursorSamples);
  EXPECT_EQ(log.clicks.size(), kMaxCursorSamples / 2 + 1);
}

TEST(CursorLog, RoundsToFourDecimalsHalfAwayFromZero) {
  EXPECT_EQ(round4(0.123456), 0.1235);
  EXPECT_EQ(round4(-0.123456), -0.1235);
  EXPECT_EQ(round4(1.5), 1.5);
  EXPECT_EQ(round4(0.00004), 0.0);
}

TEST(CursorLog, OffsetMovesTheLogOntoTheFilesTimeline) {
  CursorLog log{.samples = {{0, 0.1, 0.1}, {33, 0.2, 0.2}, {66, 0.3, 0.3}},
                .clicks = {{"left", 20, 0.1, 0.1}, {"right", 33, 0.2, 0.2}},
                .display = kRegion};
  shift_by_offset(log, 33);
  EXPECT_EQ(log.samples, (std::vector<CursorSample>{{0, 0.2, 0.2}, {33, 0.3, 0.3}}));
  EXPECT_EQ(log.clicks, (std::vector<CursorClick>{{"right", 0, 0.2, 0.2}}));
  shift_by_offset(log, 1000);
  EXPECT_TRUE(log.samples.empty());
  EXPECT_TRUE(log.clicks.empty());
  EXPECT_EQ(cursor_json(log),
            R"({"version":1,"display":{"x":100.0,"y":50.0,"width":200.0,"height":100.0},"sampleHz":30,)"
            R"("samples":[],"clicks":[]})");
}

TEST(CursorLog, FileIsCompactWithKeysInOrder) {
  const CursorLog log{.samples = {{0, 0.5, 0.25}, {33, -0.0125, 1.5}},
                      .clicks = {{"left", 12, 0.5, 0.25}},
                      .display = {-1920, 0, 1920, 1080}};
  EXPECT_EQ(cursor_json(log),
            R"({"version":1,"display":{"x":-1920.0,"y":0.0,"width":1920.0,"height":1080.0},"sampleHz":30,)"
            R"("samples":[[0.0,0.5,0.25],[33.0,-0.0125,1.5]],"clicks":[{"tMs":12,"x":0.5,"y":0.25,"button":"left"}]})");
}

TEST(CursorLogHandle, RunningLogIsWrittenWithItsRegion) {
  test_support::TemporaryFolder folder;
  platform::fake::FakePointer pointer;
  pointer.move_to(Point{200, 100});
  auto handle = start_cursor_log(pointer, kRegion, MonotonicClock::now());
  ASSERT_TRUE(handle.has_thread());
  ASSERT_TRUE(pointer.wait_for_reads(1, 5s));
  const auto file = folder.path() / "cursor.json";
  ASSERT_TRUE(write_cursor_json(std::move(handle), file, 0).has_value());

  auto written = json::parse(read_file(file));
  ASSERT_TRUE(written.has_value()) << written.error().display();
  EXPECT_EQ(json::to_compact(*written->find("display")), R"({"height":100.0,"width":200.0,"x":100.0,"y":50.0})");
  // The first poll always samples.
  ASSERT_FALSE(written->find("samples")->as_array().empty());
  EXPECT_EQ(json::to_compact(written->find("samples")->as_array()[0].as_array()[1]), "0.5");
}

// A pointer whose every question fails, as a broken desktop connection might.
class ThrowingPointer final : public platform::Pointer {
 public:
  std::optional<Point> position() override {
    std::call_once(asked_, [&] { was_asked_.set_value(); });
    throw std::runtime_error("the desktop went away");
  }
  PointerButtons buttons() override { return {}; }
  bool wait_until_asked() { return was_asked_.get_future().wait_for(5s) == std::future_status::ready; }

 private:
  std::once_flag asked_;
  std::promise<void> was_asked_;
};

TEST(CursorLogHandle, SamplerThatEndedAbnormallyWritesAnEmptyLog) {
  test_support::TemporaryFolder folder;
  ThrowingPointer pointer;
  const auto file = folder.path() / "cursor.json";
  auto handle = start_cursor_log(pointer, kRegion, MonotonicClock::now());
  ASSERT_TRUE(pointer.wait_until_asked());
  ASSERT_TRUE(write_cursor_json(std::move(handle), file, 0).has_value());
  EXPECT_EQ(read_file(file),
            R"({"version":1,"display":{"x":0.0,"y":0.0,"width":0.0,"height":0.0},"sampleHz":30,"samples":[],"clicks":[]})");
}

TEST(CursorLogHandle, HandleWithoutThreadWritesNothingAndAFailedWriteIsAFileError) {
  test_support::TemporaryFolder folder;
  ASSERT_TRUE(write_cursor_json(CursorLogHandle(), folder.path() / "cursor.json", 0).has_value());
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "cursor.json"));

  platform::fake::FakePointer pointer;
  auto failed = write_cursor_json(start_cursor_log(pointer, kRegion, MonotonicClock::now()),
                                  folder.path() / "missing" / "cursor.json", 0);
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().kind(), common::AppError::Kind::File);
  EXPECT_TRUE(failed.error().display().starts_with("File error: ")) << failed.error().display();
}

}  // namespace
}  // namespace vantorix::recording
