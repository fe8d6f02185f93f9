/*
 * Checks that reading a page in separately cut lines gives what one Tesseract engine gives for the
 * page as a whole. Pictures are drawn into a temporary folder, decoded, and read by
 * TesseractTextReader with one or several workers; the results are compared with each other and,
 * where that holds, with a direct whole-page reading. Other cases test the cutting step by itself
 * and several threads sharing one reader. The helpers that return values use EXPECT and a fallback
 * value, since ASSERT works only in functions returning void.
 */
#include "platform/linux/tesseract_text_reader.h"

#include "platform/linux/leptonica_picture.h"
#include "platform/linux/tesseract_engine.h"
#include "platform/linux/text_line_layout.h"

#include "support/file_text.h"
#include "support/recognition_pictures.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>
#include <tesseract/baseapi.h>

#include <cmath>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace vantorix::platform::linux {
namespace {

namespace fs = std::filesystem;

// Five lines with no newline after the last. texts() ends every line with one, so comparisons
// against this constant append "\n".
constexpr char kPage[] =
    "Quarterly report for the design team\n"
    "Open issues were closed before Friday\n"
    "The export settings now keep their values\n"
    "Recording starts after a three second count\n"
    "Shared links expire after thirty days";
constexpr char kCode[] =
    "int main(int argc, char** argv) {\n"
    "    for (int i = 0; i < argc; ++i) {\n"
    "        printf(\"%d: %s\\n\", i, argv[i]);\n"
    "    }\n"
    "    return argc > 1 ? 0 : 1;\n"
    "}";

// A picture that fails to decode is recorded as a failure and replaced by a 1 × 1 one, so callers
// can dereference the result without a check.
Picture read_picture(const fs::path& path) {
  const std::string bytes = test_support::read_file_text(path);
  auto picture = decode_picture({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  EXPECT_TRUE(picture) << path;
  return picture ? std::move(*picture) : Picture(pixCreate(1, 1, 32));
}

// Builds a new reader for every call, so readings with different worker counts share no reader. A
// failed read is recorded and becomes an empty list.
std::vector<TextObservation> read_with(std::size_t workers, Pix& picture) {
  TesseractTextReader reader(workers);
  auto lines = reader.read(picture);
  EXPECT_TRUE(lines) << lines.error().description;
  return lines ? *lines : std::vector<TextObservation>{};
}

// The page read whole by one engine, as the `tesseract` command reads it.
std::vector<TextObservation> read_whole(Pix& picture) {
  keep_tesseract_on_calling_thread();
  auto engine = load_tesseract_engine();
  EXPECT_TRUE(engine);
  if (!engine) return {};
  (*engine)->SetPageSegMode(tesseract::PSM_AUTO);
  (*engine)->SetImage(&picture);
  // Zero means success. Recognition has to finish before the lines are collected from the engine
  // below; the null argument means no progress monitor.
  EXPECT_EQ((*engine)->Recognize(nullptr), 0);
  // The placement starts at 0,0 and spans the full picture, as nothing was cut out of it.
  return recognized_lines(**engine, ReadPlacement{0, 0, pixGetWidth(&picture), pixGetHeight(&picture)});
}

std::string texts(const std::vector<TextObservation>& lines) {
  std::string joined;
  // A line without a candidate leaves a marker instead of vanishing, so a comparison of joined
  // texts still notices it.
  for (const auto& line : lines) joined += (line.top_candidate ? line.top_candidate->text : "<none>") + "\n";
  return joined;
}

// Equal texts, line and word boxes; confidences within a hundredth, which is how finely the
// engine's own averaging of the same word scores differs between a line and a page.
void expect_same_lines(const std::vector<TextObservation>& expected, const std::vector<TextObservation>& read,
                       const std::string& name) {
  // Comes first so that a missing or extra line ends the comparison before expected[i] is indexed.
  // ASSERT leaves only this helper; the calling test carries on with its next picture.
  ASSERT_EQ(texts(read), texts(expected)) << name;
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].box, expected[i].box) << name << " line " << i;
    // Without a candidate there are no pieces or confidence to compare, and the text check above
    // has already covered the marker.
    if (!read[i].top_candidate || !expected[i].top_candidate) continue;
    EXPECT_EQ(read[i].top_candidate->pieces, expected[i].top_candidate->pieces) << name << " line " << i;
    EXPECT_NEAR(read[i].top_candidate->confidence, expected[i].top_candidate->confidence, 0.01) << name;
  }
}

class LineByLineReading : public ::testing::Test {
 protected:
  // Only forms the path; the picture has to be drawn there before it is read. GoogleTest builds a
  // new fixture for each test, so every test draws its own files.
  fs::path file(const std::string& name) const { return folder_.path() / name; }

  test_support::TemporaryFolder folder_;
};

TEST_F(LineByLineReading, ReadsTheSameWithOneEngineAndWithManyAsThePageReadWhole) {
  ASSERT_TRUE(test_support::draw_page_picture(file("page.png"), kPage, 10));
  ASSERT_TRUE(test_support::draw_page_picture(file("dense.png"), kPage, -5));
  ASSERT_TRUE(test_support::draw_text_picture(file("tight.png"), kPage, 22));
  ASSERT_TRUE(test_support::draw_code_picture(file("code.png"), kCode));
  ASSERT_TRUE(test_support::draw_text_picture(file("line.png"), "Just one line of text", 26));
  ASSERT_TRUE(test_support::draw_blank_picture(file("empty.png"), 320, 200));
  // Made from page.png, so that file must already be drawn.
  ASSERT_TRUE(test_support::turn_picture(file("page.png"), file("turned.png"), 4));
  struct Case {
    std::string name;
    // Pages whose lines are read apart match the page read whole there; the dark code, whose
    // thresholds the engine sets line by line, reads a few characters differently.
    bool is_as_whole;
    // Zero means the count is not checked, not that no lines are expected: turned.png holds the
    // same five lines as page.png.
    std::size_t lines;
  };
  const std::vector<Case> cases = {
      {"page.png", true, 5}, {"dense.png", true, 5}, {"code.png", false, 0},
      {"line.png", true, 1}, {"empty.png", true, 0}, {"turned.png", true, 0},
  };
  for (const Case& c : cases) {
    Picture picture = read_picture(file(c.name));
    // The one-worker reading is the middle term: six workers must match it for every picture, and
    // it must match the whole-page reading where the row says so.
    const auto alone = read_with(1, *picture);
    expect_same_lines(alone, read_with(6, *picture), c.name + " with six engines");
    if (c.is_as_whole) {
      expect_same_lines(read_whole(*picture), alone, c.name + " read whole");
    }
    if (c.lines > 0) {
      EXPECT_EQ(alone.size(), c.lines) << c.name << "\n" << texts(alone);
    }
  }
}

TEST_F(LineByLineReading, CutsUprightLinesApartAndKeepsDenseOrTurnedPagesWhole) {
  ASSERT_TRUE(test_support::draw_page_picture(file("page.png"), kPage, 10));
  ASSERT_TRUE(test_support::draw_page_picture(file("dense.png"), kPage, -5));
  ASSERT_TRUE(test_support::turn_picture(file("page.png"), file("turned.png"), 4));
  keep_tesseract_on_calling_thread();
  auto engine = load_tesseract_engine();
  ASSERT_TRUE(engine);
  Picture page = read_picture(file("page.png"));
  const auto lines = separate_text_lines(**engine, *page);
  ASSERT_TRUE(lines);
  // One entry for each line of kPage.
  ASSERT_EQ(lines->size(), 5u);
  for (std::size_t i = 1; i < lines->size(); ++i) {
    // Each line starts at or below the bottom edge of the one before. A line at y 40 with height
    // 20 allows the next to start at 60 but not at 59.
    EXPECT_GE((*lines)[i].y, (*lines)[i - 1].y + (*lines)[i - 1].height) << "line " << i << " overlaps the one above";
  }
  for (const char* name : {"dense.png", "turned.png"}) {
    Picture whole = read_picture(file(name));
    // No value means the page could not be cut into lines and is to be read whole. That differs
    // from an empty list, which means there is nothing to read.
    EXPECT_FALSE(separate_text_lines(**engine, *whole)) << name;
  }
  Picture dot(pixCreate(1, 1, 32));
  // pixCreate leaves the pixel zeroed, which is black. Leptonica keeps red in the highest byte and
  // alpha in the lowest, so this value makes it white.
  pixSetAllArbitrary(dot.get(), 0xffffff00);
  const auto none = separate_text_lines(**engine, *dot);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

TEST_F(LineByLineReading, ServesConcurrentReadsOfManyLinesEachInItsOwnOrder) {
  ASSERT_TRUE(test_support::draw_page_picture(file("page.png"), kPage, 10));
  ASSERT_TRUE(test_support::draw_text_picture(file("other.png"), "Second picture\nwith two lines", 30));
  // One reader serves all four calls. It is declared before the futures, whose destructors wait
  // for their tasks, so no task can outlive it.
  TesseractTextReader reader(4);
  std::vector<std::future<std::string>> calls;
  for (int i = 0; i < 4; ++i) {
    // Each call decodes its own picture, as each recognition does.
    calls.push_back(std::async(std::launch::async, [&reader, path = file(i % 2 == 0 ? "page.png" : "other.png")] {
      Picture picture = read_picture(path);
      auto lines = reader.read(*picture);
      return lines ? texts(*lines) : lines.error().description;
    }));
  }
  for (int i = 0; i < 4; ++i) {
    // The whole text is compared, so lines finished out of order, or handed to another call, would
    // fail here.
    EXPECT_EQ(calls[i].get(), i % 2 == 0 ? std::string(kPage) + "\n" : "Second picture\nwith two lines\n") << i;
  }
}

}  // namespace
}  // namespace vantorix::platform::linux
