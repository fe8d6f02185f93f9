/*
 * Checks two uses of recognised text: choosing the line that names a press, and turning the lines
 * that are kept into image pixels. Recognised boxes are fractions of the image, so the choice
 * scales them to screen points first, while the kept lines are scaled by the image's size.
 */
#include "sop/recognition/step_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantorix::sop {
namespace {

using platform::Rect;

RecognizedLine line(std::string text, Rect box, float confidence = 0.9F) {
  return {std::move(text), confidence, box, {}};
}

// A 1024 × 1024 point screen area with the press at (512, 512); the boxes are exact binary fractions.
constexpr ClickInImage kClick{0.5, 0.5, 1024, 1024};

TEST(StepText, TheNearestConfidentShortLineNamesThePress) {
  struct Row {
    const char* name;
    std::vector<RecognizedLine> lines;
    std::optional<std::size_t> chosen;
  };
  // At 1024 points a box starting at 548/1024 is 36 points right of the press, the farthest that
  // still counts. In the tie, A starts 16 points to the right and B ends at 496, 16 points to the
  // left, so the first wins; ending at 500, B is only 12 away and wins.
  const std::vector<Row> rows = {
      {"inside", {line("Far", Rect{0, 0, 0.1, 0.1}), line("Save", Rect{0.45, 0.45, 0.1, 0.1})}, 1},
      {"exactly_36", {line("Save", Rect{548.0 / 1024, 0.5, 0.1, 0.01})}, 0},
      {"just_past_36", {line("Save", Rect{548.01 / 1024, 0.5, 0.1, 0.01})}, std::nullopt},
      {"unsure", {line("Save", Rect{0.45, 0.45, 0.1, 0.1}, 0.39F)}, std::nullopt},
      {"seven_words", {line("one two three four five six seven", Rect{0.45, 0.45, 0.1, 0.1})}, std::nullopt},
      {"tie_first_wins",
       {line("A", Rect{528.0 / 1024, 0.5, 0.1, 0.01}), line("B", Rect{416.0 / 1024, 0.5, 80.0 / 1024, 0.01})},
       0},
      {"nearer_later_wins",
       {line("A", Rect{528.0 / 1024, 0.5, 0.1, 0.01}), line("B", Rect{420.0 / 1024, 0.5, 80.0 / 1024, 0.01})},
       1},
  };
  for (const Row& row : rows) EXPECT_EQ(find_label_line(row.lines, kClick), row.chosen) << row.name;
}

TEST(StepText, KeptLinesAreInImagePixelsWithoutBlankLines) {
  RecognizedText text;
  text.width = 1000;
  text.height = 500;
  text.lines = {line("  ", Rect{0, 0, 1, 1}), line(" Total ", Rect{0.123456, 0.5, 0.1, 0.02})};
  text.lines[1].words = {RecognizedWord{1, 6, Rect{0.2, 0.5, 0.05, 0.02}}};
  // Sizes are scaled and rounded to two decimals: 0.123456 of 1000 gives 123.46. The text keeps
  // its outer spaces, so the word range 1 to 6 still points at Total.
  const std::vector<OcrLine> lines = capture_lines_of(text);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, " Total ");
  EXPECT_EQ(lines[0].rect, (Rect{123.46, 250, 100, 10}));
  EXPECT_EQ(lines[0].words, (std::vector<OcrWord>{OcrWord{1, 6, Rect{200, 250, 50, 10}}}));
  // Without a width, the horizontal values become 0 while the vertical ones are still scaled.
  text.width.reset();
  EXPECT_EQ(capture_lines_of(text)[0].rect, (Rect{0, 250, 0, 10}));
}

}  // namespace
}  // namespace vantorix::sop
