/*
 * Checks the rows of pixels that make up a window's visible outline, given the window's size, an
 * inset and a corner radius. Single points are looked up in the rows for a disc, while simpler
 * shapes are compared row by row or as whole lists.
 */
#include "app/desktop/window_outline.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantorix::app::desktop {
namespace {

// A row covers x up to but not including x + width, so a row at 38 with width 184 ends with pixel
// 221.
bool inside(const std::vector<OutlineRow>& rows, int x, int y) {
  return std::any_of(rows.begin(), rows.end(),
                     [&](const OutlineRow& row) { return row.y == y && x >= row.x && x < row.x + row.width; });
}

TEST(WindowOutline, ADiscInsetInItsWindowKeepsItsRimAndLosesTheCorners) {
  // A countdown's 260 px window around a 184 px disc.
  const auto rows = outline_rows(260, 260, {.inset = 38, .corner_radius = 92});
  struct Row {
    int x, y;
    bool is_inside;
    const char* what;
  };
  // The disc spans 38 to 221 on both axes, with its centre near 130. Point (50, 50) is 80 away on
  // each axis, about 113 in a straight line and past the radius of 92; (70, 70) is 60 away on each
  // axis, about 85, and so inside.
  const Row rows_asked[] = {
      {130, 130, true, "the centre"},
      {38, 130, true, "the left rim's middle"},
      {221, 130, true, "the right rim's middle"},
      {130, 38, true, "the top rim's middle"},
      {130, 221, true, "the bottom rim's middle"},
      {37, 130, false, "just outside the left rim"},
      {222, 130, false, "just outside the right rim"},
      {130, 222, false, "just below the disc"},
      {0, 0, false, "the window's corner"},
      {50, 50, false, "inside the inset square, outside the disc"},
      {70, 70, true, "inside the disc, towards its corner"},
  };
  for (const auto& row : rows_asked) EXPECT_EQ(inside(rows, row.x, row.y), row.is_inside) << row.what;
  // Symmetric: each row as wide on both sides of the centre.
  for (const auto& row : rows) EXPECT_EQ(row.x - 38, 260 - 38 - (row.x + row.width)) << "row " << row.y;
  // Lines above and below the shape have no row at all, so the first and last rows are the rim
  // itself: 38, and 260 - 38 - 1 = 221.
  EXPECT_EQ(rows.front().y, 38);
  EXPECT_EQ(rows.back().y, 221);
}

TEST(WindowOutline, SquareCornersOverlargeRadiiAndEmptyOutlines) {
  const auto square = outline_rows(10, 6, {.inset = 1, .corner_radius = 0});
  // An inset of 1 on every side leaves 10 - 2 = 8 pixels across and 6 - 2 = 4 rows.
  ASSERT_EQ(square.size(), 4u);
  for (const auto& row : square) EXPECT_EQ(row, (OutlineRow{row.y, 1, 8}));
  // A radius past half the side is half the side: the same disc.
  EXPECT_EQ(outline_rows(40, 40, {.inset = 0, .corner_radius = 500}), outline_rows(40, 40, {0, 20}));
  // Twice the inset is the whole side, 40 - 2 * 20 = 0, and the result is an empty list.
  EXPECT_TRUE(outline_rows(40, 40, {.inset = 20, .corner_radius = 4}).empty()) << "nothing left inside the inset";
  EXPECT_TRUE(outline_rows(0, 0, {}).empty());
}

}  // namespace
}  // namespace vantorix::app::desktop
