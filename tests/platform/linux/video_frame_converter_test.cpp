/*
 * Checks that updating the last picture with changed parts gives the same samples as converting
 * the complete new frame. Pseudo-random pixels are painted, some areas replaced, and those areas
 * cut out and passed as parts; a second converter given the whole frame provides the expected
 * planes. The same parts are applied once while the earlier picture is still held and once after
 * it was released, since a held picture must not change. A converter with no earlier picture has
 * to refuse parts.
 */
#include "platform/linux/video_frame_converter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vantorix::platform::linux {
namespace {

// An odd size: the parts along the right and bottom edges end on odd columns and rows.
constexpr std::uint32_t kWidth = 37;
constexpr std::uint32_t kHeight = 21;

struct Pixels {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(std::size_t{kWidth} * kHeight * 4);

  // The frame only points into bytes, so it is valid while this object lives and its vector is not
  // resized. Rows are tightly packed: 37 pixels of 4 bytes make a stride of 148.
  BgraFrame frame() { return {bytes.data(), kWidth, kHeight, std::size_t{kWidth} * 4}; }
  // The same seed always gives the same bytes, so a failure can be repeated. The multiplication
  // wraps at 32 bits, and bits 16 to 23 are used because the lowest bits of such a generator
  // repeat after very few steps.
  void paint(std::uint32_t seed) {
    for (auto& byte : bytes) {
      seed = seed * 1103515245 + 12345;
      byte = static_cast<std::uint8_t>(seed >> 16);
    }
  }
  // The area's pixels packed as a grab brings them: rows of exactly its width.
  std::vector<std::uint8_t> cut(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) const {
    std::vector<std::uint8_t> part(std::size_t{width} * height * 4);
    for (std::uint32_t row = 0; row < height; ++row) {
      // The source steps by the full frame width, the target by the area's. For the area at 4,6
      // the first row starts at byte (6 * 37 + 4) * 4 = 904.
      std::memcpy(part.data() + std::size_t{row} * width * 4, bytes.data() + ((y + row) * kWidth + x) * 4,
                  std::size_t{width} * 4);
    }
    return part;
  }
};

// Every sample of the picture's three planes, padding included.
std::vector<std::uint8_t> samples(const AVFrame& picture) {
  std::vector<std::uint8_t> all;
  for (int plane = 0; plane < 3; ++plane) {
    // The first plane has full size; the other two are halved in both directions.
    const int rows = plane == 0 ? picture.height : picture.height / 2;
    const int columns = plane == 0 ? picture.width : picture.width / 2;
    for (int row = 0; row < rows; ++row) {
      // linesize can be larger than the visible width. Stepping by it while copying only the
      // visible columns keeps alignment bytes, whose content means nothing, out of the comparison.
      const std::uint8_t* line = picture.data[plane] + row * picture.linesize[plane];
      all.insert(all.end(), line, line + columns);
    }
  }
  return all;
}

TEST(VideoFrameConverter, ChangedPartsOverTheLastPictureGiveWhatTheWholeFrameWould) {
  // The edge rows of the table end exactly on the frame's limits: 30 + 7 = 37 columns and 18 + 3 =
  // 21 rows. The corner row is the single last pixel, at 36,20.
  struct Area {
    std::uint32_t x, y, width, height;
  };
  struct Row {
    const char* name;
    std::vector<Area> areas;
  };
  const Row rows[] = {
      {"one inside", {{4, 6, 10, 8}}},
      {"along the odd right and bottom edges", {{30, 0, 7, 4}, {0, 18, 12, 3}}},
      {"the odd corner", {{36, 20, 1, 1}}},
      {"several, overlapping", {{2, 2, 20, 10}, {10, 8, 16, 12}}},
  };
  for (const Row& row : rows) {
    Pixels before;
    before.paint(1);
    VideoFrameConverter converter(kWidth, kHeight);
    auto first = converter.convert(before.frame());
    ASSERT_TRUE(first.has_value());
    // A copy taken before any change, to show later that the held picture kept its samples.
    const std::vector<std::uint8_t> first_samples = samples(**first);

    Pixels after = before;
    Pixels fresh;
    fresh.paint(2);
    std::vector<std::vector<std::uint8_t>> cuts;
    std::vector<BgraPart> parts;
    for (const Area& area : row.areas) {
      for (std::uint32_t y = area.y; y < area.y + area.height; ++y) {
        std::memcpy(after.bytes.data() + (y * kWidth + area.x) * 4, fresh.bytes.data() + (y * kWidth + area.x) * 4,
                    std::size_t{area.width} * 4);
      }
    }
    for (const Area& area : row.areas) {
      // Parts are cut from the finished frame, so where two overlap (columns 10 to 21 and rows 8
      // to 11 in the last row) both carry the same pixels and their order cannot matter.
      cuts.push_back(after.cut(area.x, area.y, area.width, area.height));
      // The part points into the buffer of the cut just added. When cuts grows, its inner vectors
      // are moved and keep their buffers, so earlier pointers stay valid; cuts must still outlive
      // parts.
      parts.push_back({{cuts.back().data(), area.width, area.height, std::size_t{area.width} * 4}, area.x, area.y});
    }
    // The first picture is still held, as by an encoder that has not taken it yet.
    auto changed = converter.convert(FrameChanges{parts});
    ASSERT_TRUE(changed.has_value()) << row.name;

    VideoFrameConverter reference(kWidth, kHeight);
    auto whole = reference.convert(after.frame());
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(samples(**changed), samples(**whole)) << row.name;
    EXPECT_EQ(samples(**first), first_samples) << row.name << ": a picture handed out earlier changed";

    // An empty list of changes is valid once a picture exists and gives the current picture again.
    auto unchanged = converter.convert(FrameChanges{std::vector<BgraPart>{}});
    ASSERT_TRUE(unchanged.has_value()) << row.name;
    EXPECT_EQ(samples(**unchanged), samples(**whole)) << row.name;

    // Nobody holds the first picture any more: the parts go straight into it.
    VideoFrameConverter direct(kWidth, kHeight);
    ASSERT_TRUE(direct.convert(before.frame()).has_value());
    auto in_place = direct.convert(FrameChanges{parts});
    ASSERT_TRUE(in_place.has_value()) << row.name;
    EXPECT_EQ(samples(**in_place), samples(**whole)) << row.name;
  }
}

TEST(VideoFrameConverter, PartsWithoutAnEarlierPictureAreRefused) {
  VideoFrameConverter converter(kWidth, kHeight);
  // Even an empty list is refused here: without an earlier picture there is nothing to repeat.
  auto changed = converter.convert(FrameChanges{std::vector<BgraPart>{}});
  ASSERT_FALSE(changed.has_value());
  EXPECT_EQ(changed.error().display(), "there is no picture to change");
}

}  // namespace
}  // namespace vantorix::platform::linux
