/*
 * Runs the recogniser end to end against real Tesseract: each case gets encoded picture bytes,
 * from a file drawn in a temporary folder or straight from a helper, passes them through
 * run_vision_ocr and checks the text, boxes, barcodes or error that comes back. The recogniser is
 * shared by the whole suite, while the folder is new for each case, so file names may repeat
 * between cases. Cases that should succeed with a full result go through recognized(); the refusal
 * and concurrency cases call run_vision_ocr themselves because they need the error as well.
 */
#include "platform/linux/tesseract_image_recognizer.h"

#include "screenshots/ocr/run_vision_ocr.h"

#include "support/file_text.h"
#include "support/recognition_pictures.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

namespace vantorix::platform::linux {
namespace {

using settings::TextRecognitionResult;
using test_support::read_file_text;

class RealRecognition : public ::testing::Test {
 protected:
  // One recogniser for every case, as the application keeps one for its whole run. It goes before
  // the process exits: Tesseract's own statics, made as its first engine loads, are gone by the
  // time a static of ours would be destroyed.
  static void SetUpTestSuite() { shared_ = std::make_unique<TesseractImageRecognizer>(); }
  static void TearDownTestSuite() { shared_.reset(); }
  static TesseractImageRecognizer& recognizer() { return *shared_; }

  std::filesystem::path file(const std::string& name) const { return folder_.path() / name; }

  // A failure is recorded without ending the test, and an empty result comes back in its place.
  // Callers therefore assert on the number of lines or barcodes before they index into them. The
  // error is read only when the expectation fails, so a good result is never asked for one.
  TextRecognitionResult recognized(const std::string& bytes) {
    auto result = screenshots::run_vision_ocr(recognizer(), bytes);
    EXPECT_TRUE(result) << result.error().display();
    return result ? *result : TextRecognitionResult{};
  }

  test_support::TemporaryFolder folder_;
  static inline std::unique_ptr<TesseractImageRecognizer> shared_;
};

TEST_F(RealRecognition, ReadsLinesInOrderWithWordBoxesFromLeftToRight) {
  ASSERT_TRUE(test_support::draw_text_picture(file("text.png"), "Invoice number 4821\nTotal due Friday", 32));
  const auto result = recognized(read_file_text(file("text.png")));
  // Stops the case here if a line is missing or split, since lines[0] and lines[1] are used
  // further down.
  ASSERT_EQ(result.lines.size(), 2u) << result.text;
  EXPECT_EQ(result.text, "Invoice number 4821\nTotal due Friday");
  EXPECT_TRUE(result.width.has_value());
  for (const auto& line : result.lines) {
    EXPECT_GT(line.confidence, 0.4f);
    EXPECT_LE(line.confidence, 1.0f);
    // Both drawn lines have three words: "Invoice", "number", "4821" and "Total", "due", "Friday".
    ASSERT_EQ(line.words.size(), 3u);
    for (std::size_t i = 0; i < line.words.size(); ++i) {
      const auto& word = line.words[i];
      EXPECT_GT(word.box.width, 0);
      EXPECT_GT(word.box.height, 0);
      // Inside the line's box, and right of the word before it.
      EXPECT_GE(word.box.x, line.box.x - 1e-9);
      // The right edge is a sum of two floating-point values, so a word that ends exactly where
      // its line ends may come out a rounding error beyond it. The 1e-9 allows for that and for
      // nothing visible.
      EXPECT_LE(word.box.x + word.box.width, line.box.x + line.box.width + 1e-9);
      EXPECT_GE(word.box.y, line.box.y - 1e-9);
      // The first word has no left neighbour. For the others the comparison is strict, so two
      // boxes that merely touch would fail too.
      if (i > 0) {
        EXPECT_GT(word.box.x, line.words[i - 1].box.x + line.words[i - 1].box.width);
      }
    }
  }
  // Word positions are offsets into the line's text with an exclusive end. "Invoice" fills 0 to 6
  // and the space is 7, so "number" starts at 8 and, being six characters long, ends at 14.
  EXPECT_EQ(result.lines[0].words[1].start, 8u);
  EXPECT_EQ(result.lines[0].words[1].end, 14u);
  // The upper line has the smaller y, so boxes are measured from the top of the picture downwards.
  EXPECT_LT(result.lines[0].box.y, result.lines[1].box.y);
}

TEST_F(RealRecognition, ReadsQrCodesAndCode128WithTheirPayloadsAndNames) {
  ASSERT_TRUE(test_support::draw_qr_code(file("qr.png"), "https://vantorix.example/s/abc"));
  const auto qr = recognized(read_file_text(file("qr.png")));
  ASSERT_EQ(qr.barcodes.size(), 1u);
  EXPECT_EQ(qr.barcodes[0].payload, "https://vantorix.example/s/abc");
  EXPECT_EQ(qr.barcodes[0].symbology, "QR");
  EXPECT_GT(qr.barcodes[0].box.width, 0.5);
  EXPECT_GT(qr.barcodes[0].box.x, 0.0);

  // These bytes come straight from the helper and never pass through the temporary folder.
  const auto bar = recognized(test_support::code128_picture("VX-2048-Q"));
  ASSERT_EQ(bar.barcodes.size(), 1u);
  EXPECT_EQ(bar.barcodes[0].payload, "VX-2048-Q");
  EXPECT_EQ(bar.barcodes[0].symbology, "Code128");
  EXPECT_FALSE(bar.width.has_value());
}

TEST_F(RealRecognition, ReadsTextAndCodesOfOnePictureAndAJpeg) {
  ASSERT_TRUE(test_support::draw_qr_code(file("qr.png"), "WIFI:S:office;;"));
  ASSERT_TRUE(test_support::draw_text_and_code(file("both.jpg"), "Scan to join", file("qr.png")));
  const auto result = recognized(read_file_text(file("both.jpg")));
  EXPECT_EQ(result.text, "Scan to join");
  ASSERT_EQ(result.barcodes.size(), 1u);
  EXPECT_EQ(result.barcodes[0].payload, "WIFI:S:office;;");
  // Size is optional in a result: this JPEG gives none although its text and code were read, while
  // the PNG pictures of the text and blank cases do report theirs.
  EXPECT_FALSE(result.width.has_value());
}

TEST_F(RealRecognition, FindsNothingOnABlankPicture) {
  ASSERT_TRUE(test_support::draw_blank_picture(file("blank.png"), 640, 400));
  const auto result = recognized(read_file_text(file("blank.png")));
  // A picture with nothing on it is a success with empty lists, not an error, and its size is
  // still reported.
  EXPECT_EQ(result.text, "");
  EXPECT_TRUE(result.lines.empty());
  EXPECT_TRUE(result.barcodes.empty());
  EXPECT_EQ(result.width, 640u);
  EXPECT_EQ(result.height, 400u);
}

TEST_F(RealRecognition, RefusesBytesThatAreNoPictureAndHugeHeaders) {
  ASSERT_TRUE(test_support::draw_text_picture(file("text.png"), "cut", 30));
  // The oversized picture below is built from these bytes. A PNG starts with an 8-byte signature
  // and a 25-byte IHDR chunk (4 length, 4 type, 13 data, 4 checksum), so bytes 8 to 32 are
  // replaced and the rest follows from 33. The lengths 21 and 4 are passed explicitly because the
  // header literal contains zero bytes, and a string built from the pointer alone would stop at
  // the first of them.
  const std::string png = read_file_text(file("text.png"));
  // The same file with a header that claims 20000 × 20000 pixels (8-bit RGB), its checksum right.
  const std::string huge = png.substr(0, 8) +
                           std::string("\x00\x00\x00\x0DIHDR\x00\x00\x4E\x20\x00\x00\x4E\x20\x08\x02\x00\x00\x00", 21) +
                           std::string("\x6C\x12\xD1\x6E", 4) + png.substr(33);
  struct Case {
    std::string name;
    std::string bytes;
    std::string sentence_start;
  };
  const std::vector<Case> cases = {
      {"words", "plain words, no picture", "Text recognition failed: "},
      {"json", R"({"path":"/tmp/x.png"})", "Text recognition failed: "},
      {"truncated", png.substr(0, png.size() / 2), "Text recognition failed: "},
      {"huge", huge, "The image is too large to read text in"},
  };
  for (const Case& c : cases) {
    // Calls the function directly, because recognized() would count the expected refusal as a test
    // failure.
    auto result = screenshots::run_vision_ocr(recognizer(), c.bytes);
    ASSERT_FALSE(result) << c.name;
    // Only the start is compared, which leaves the detail after the general prefix free to differ
    // by input. The oversized header must give its own sentence instead of that prefix.
    EXPECT_TRUE(result.error().display().starts_with(c.sentence_start)) << c.name << ": " << result.error().display();
  }
}

TEST_F(RealRecognition, ServesConcurrentCallsWithEnginesOfTheirOwn) {
  ASSERT_TRUE(test_support::draw_text_picture(file("a.png"), "Alpha Bravo", 36));
  ASSERT_TRUE(test_support::draw_text_picture(file("b.png"), "Charlie Delta", 36));
  const std::string a = read_file_text(file("a.png"));
  const std::string b = read_file_text(file("b.png"));
  // Declared after a and b, which the tasks capture by reference. A future from std::async waits
  // for its task when destroyed, so even an early exit joins all calls before the strings go.
  std::vector<std::future<std::string>> calls;
  for (int i = 0; i < 4; ++i) {
    // std::launch::async gives each call a thread of its own; the default policy could defer them
    // and run them one after another in get(). The index is copied because the loop changes it
    // while tasks run.
    calls.push_back(std::async(std::launch::async, [&, i] {
      auto result = screenshots::run_vision_ocr(recognizer(), i % 2 == 0 ? a : b);
      // A failed call returns its error text, so the comparison below shows the reason in place of
      // the words.
      return result ? result->text : result.error().display();
    }));
  }
  // Calls 0 and 2 read the first picture, 1 and 3 the second. A mix-up between simultaneous calls
  // would show as the other picture's words.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(calls[i].get(), i % 2 == 0 ? "Alpha Bravo" : "Charlie Delta");
}

}  // namespace
}  // namespace vantorix::platform::linux
