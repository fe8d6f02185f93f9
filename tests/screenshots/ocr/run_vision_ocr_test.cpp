/*
 * Tests the path from a recogniser's raw answer to a TextRecognitionResult and its JSON. The line,
 * code, size and reply tests queue a Recognition in a fake recogniser and pass it through
 * run_vision_ocr by way of recognized(); the box and word tests call their helpers directly. On
 * the way blank lines and codes without a payload drop out, and boxes move to a top-left origin.
 * The picture's size comes from the PNG bytes, not from the recogniser.
 */
#include "screenshots/ocr/run_vision_ocr.h"

#include "common/json/json.h"
#include "platform/fake/fake_image_recognizer.h"
#include "screenshots/ocr/normalized_box.h"
#include "screenshots/ocr/word_ranges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vantorix::screenshots {
namespace {

using platform::CodeObservation;
using platform::ReadingPiece;
using platform::Recognition;
using platform::RecognitionError;
using platform::RecognitionFailure;
using platform::RecognitionRect;
using platform::TextObservation;
using platform::TextReading;
using settings::TextBox;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The 33 bytes of a PNG signature and header chunk for a picture of this size (8-bit RGBA).
std::string png_header(std::uint32_t width, std::uint32_t height) {
  const auto big_endian = [](std::uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  };
  // The length 5 is explicit because of the zero bytes: depth 8, colour type 6, then zeros for
  // compression, filter and interlace.
  const std::string chunk = "IHDR" + big_endian(width) + big_endian(height) + std::string("\x08\x06\x00\x00\x00", 5);
  std::uint32_t crc = 0xFFFFFFFF;
  for (unsigned char byte : chunk) {
    crc ^= byte;
    // One CRC-32 step per bit: 0 - (crc & 1) is all ones when the low bit is set and zero
    // otherwise, so the polynomial is applied without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  // The length field, 13, counts only the header's data, while the checksum covers type and data:
  // 8 + 4 + 4 + 13 + 4 = 33 bytes.
  return std::string("\x89PNG\r\n\x1a\n", 8) + big_endian(13) + chunk + big_endian(~crc);
}

// A line whose every word has a box of its own, side by side.
TextObservation line_with_word_boxes(std::string text) {
  TextReading reading{text, 0.5f, {}};
  for (const WordRange& word : word_ranges(text)) {
    reading.pieces.push_back(
        ReadingPiece{word.start, word.end, RecognitionRect{word.start / 1000.0, 0.5, 0.001, 0.02}});
  }
  return TextObservation{reading, RecognitionRect{0, 0.5, 1, 0.02}};
}

// The default bytes are no PNG, so a test that passes no header gets no size. A failure is
// reported and yields an empty result, which lets the calling test go on.
settings::TextRecognitionResult recognized(const Recognition& recognition, const std::string& bytes = "picture") {
  platform::fake::FakeImageRecognizer recognizer;
  recognizer.answer_next(recognition);
  auto result = run_vision_ocr(recognizer, bytes);
  EXPECT_TRUE(result) << result.error().display();
  return result ? *result : settings::TextRecognitionResult{};
}

TEST(TextRecognitionBoxes, TurnTheRecognisersBottomLeftFrameIntoClampedTopLeftFractions) {
  struct Case {
    RecognitionRect given;
    TextBox expected;
  };
  // A top is 1 - y - height, as in 1 - 0.7 - 0.2 = 0.1. In the third row it is 1 - 0.95 - 0.2 =
  // -0.15 and becomes 0. Values that are not finite become 0 as well, so an infinite width does
  // not turn into 1.
  const Case cases[] = {
      {{0.1, 0.7, 0.3, 0.2}, {0.1, 0.1, 0.3, 0.2}},
      // The top is taken from the raw values before clamping; x + width may pass 1.
      {{0.9, -0.05, 0.2, 0.1}, {0.9, 0.95, 0.2, 0.1}},
      {{-0.2, 0.95, 1.5, 0.2}, {0, 0, 1, 0.2}},
      {{kNaN, 0.5, kInfinity, -kInfinity}, {0, 0, 0, 0}},
      {{0.25, kNaN, 0.5, 0.1}, {0.25, 0, 0.5, 0.1}},
  };
  for (const Case& c : cases) {
    const TextBox box = to_normalized_box(c.given);
    EXPECT_NEAR(box.x, c.expected.x, 1e-12);
    EXPECT_NEAR(box.y, c.expected.y, 1e-12);
    EXPECT_NEAR(box.width, c.expected.width, 1e-12);
    EXPECT_NEAR(box.height, c.expected.height, 1e-12);
  }
}

TEST(TextRecognitionWords, AreRunsOfNonSpaceCountedInUtf16Units) {
  struct Case {
    std::string text;
    std::vector<WordRange> expected;
  };
  // Ends are exclusive. The emoji takes two units, so "ok" starts at 3, whereas ï and é take one
  // each although they are two bytes in UTF-8.
  const Case cases[] = {
      {"naïve café", {{0, 5}, {6, 10}}},
      {"\U0001F600 ok", {{0, 2}, {3, 5}}},
      {"  lead and trail ", {{2, 6}, {7, 10}, {11, 16}}},
      // Tab, no-break space, ideographic space and line separator all part words.
      {"a\tb\u00A0c\u3000d\u2028e", {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}}},
      {"", {}},
      {" \u2003 ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(word_ranges(c.text), c.expected) << c.text;
}

TEST(TextRecognitionLines, DropBlankLinesAndKeepSpacesOfTheOthers) {
  Recognition recognition;
  recognition.text = {
      TextObservation{std::nullopt, RecognitionRect{}},
      line_with_word_boxes("   "),
      line_with_word_boxes(""),
      line_with_word_boxes("\u00A0\t"),
      line_with_word_boxes(" padded line "),
      line_with_word_boxes("next"),
  };
  const auto result = recognized(recognition);
  ASSERT_EQ(result.lines.size(), 2u);
  EXPECT_EQ(result.lines[0].text, " padded line ");
  EXPECT_EQ(result.text, " padded line \nnext");
  ASSERT_EQ(result.lines[0].words.size(), 2u);
  EXPECT_EQ(result.lines[0].words[0].start, 1u);
  // The leading space is unit 0, so "padded" is 1 to 7 and "line" 8 to 12: offsets refer to the
  // untrimmed text.
  EXPECT_EQ(result.lines[0].words[1].end, 12u);
}

TEST(TextRecognitionLines, GetWordBoxesUpToSixtyFourWordsAndNoneBeyond) {
  const auto words_of = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i == 0 ? "" : " ") + std::string("w");
    return text;
  };
  Recognition recognition;
  recognition.text = {line_with_word_boxes(words_of(64)), line_with_word_boxes(words_of(65))};
  const auto result = recognized(recognition);
  ASSERT_EQ(result.lines.size(), 2u);
  EXPECT_EQ(result.lines[0].words.size(), 64u);
  // At 65 words the whole word list is dropped, not cut to 64; the line keeps its confidence and
  // box.
  EXPECT_EQ(result.lines[1].words.size(), 0u);
  EXPECT_FLOAT_EQ(result.lines[1].confidence, 0.5f);
  EXPECT_DOUBLE_EQ(result.lines[1].box.width, 1.0);
}

TEST(TextRecognitionLines, LeaveOutWordsWithoutABoxOrWithAnEmptyOne) {
  // "one" has a box, "two" none, "three" a box of no height, "four" one that lies wholly below the
  // picture (its top becomes 1 and its height 0.1, so it stays), and the range of "five" is
  // covered by two pieces whose union is its box.
  TextReading reading{"one two three four five",
                      0.75f,
                      {ReadingPiece{0, 3, {0.1, 0.5, 0.1, 0.1}}, ReadingPiece{8, 13, {0.3, 0.5, 0.1, 0}},
                       ReadingPiece{14, 18, {0.5, -0.3, 0.1, 0.1}}, ReadingPiece{19, 21, {0.7, 0.5, 0.05, 0.1}},
                       ReadingPiece{21, 23, {0.75, 0.45, 0.05, 0.1}}}};
  Recognition recognition;
  recognition.text = {TextObservation{reading, RecognitionRect{0, 0.4, 1, 0.2}}};
  const auto result = recognized(recognition);
  ASSERT_EQ(result.lines.size(), 1u);
  const auto& words = result.lines[0].words;
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0].start, 0u);
  EXPECT_EQ(words[0].end, 3u);
  EXPECT_EQ(words[1].start, 14u);
  EXPECT_DOUBLE_EQ(words[1].box.y, 1.0);
  EXPECT_EQ(words[2].start, 19u);
  // The two pieces span 0.7 to 0.8 across and 0.45 to 0.6 upwards, so the union is 0.1 wide and
  // 0.15 high, with its top at 1 - 0.6 = 0.4.
  EXPECT_NEAR(words[2].box.x, 0.7, 1e-12);
  EXPECT_NEAR(words[2].box.width, 0.1, 1e-12);
  EXPECT_NEAR(words[2].box.y, 1 - 0.6, 1e-12);
  EXPECT_NEAR(words[2].box.height, 0.15, 1e-12);
}

TEST(TextRecognitionCodes, KeepTheFirstOfEachTextPayloadWithTheNameWithoutItsPrefix) {
  Recognition recognition;
  // The repeated address is dropped though its symbology differs, since only the payload decides.
  // In the last two rows a name that is nothing but the prefix becomes empty, and the shorter
  // VNBarcode is left as it is.
  recognition.codes = {
      CodeObservation{"https://a.example", "VNBarcodeSymbologyQR", {0.1, 0.7, 0.2, 0.2}},
      CodeObservation{std::nullopt, "VNBarcodeSymbologyQR", {}},
      CodeObservation{"", "VNBarcodeSymbologyQR", {}},
      CodeObservation{"https://a.example", "VNBarcodeSymbologyMicroQR", {}},
      CodeObservation{"12345", "Code128", {}},
      CodeObservation{"x", "VNBarcodeSymbology", {}},
      CodeObservation{"y", "VNBarcode", {}},
  };
  const auto result = recognized(recognition);
  ASSERT_EQ(result.barcodes.size(), 4u);
  EXPECT_EQ(result.barcodes[0].payload, "https://a.example");
  EXPECT_EQ(result.barcodes[0].symbology, "QR");
  EXPECT_NEAR(result.barcodes[0].box.y, 0.1, 1e-12);
  EXPECT_EQ(result.barcodes[1].symbology, "Code128");
  EXPECT_EQ(result.barcodes[2].symbology, "");
  EXPECT_EQ(result.barcodes[3].symbology, "VNBarcode");
  EXPECT_EQ(result.text, "");
}

TEST(TextRecognitionSize, ComesFromAReadablePngHeaderOnly) {
  EXPECT_EQ(recognized({}, png_header(1440, 900)).width, 1440u);
  EXPECT_EQ(recognized({}, png_header(1440, 900)).height, 900u);
  const auto jpeg = recognized({}, "\xFF\xD8\xFF\xE0 not a png");
  EXPECT_FALSE(jpeg.width.has_value());
  EXPECT_FALSE(jpeg.height.has_value());
  std::string damaged = png_header(10, 10);
  // Byte 20 is the first of the height, after 8 signature, 4 length, 4 type and 4 width bytes. The
  // height becomes 16777226, still a valid size, so it is the checksum that gives the damage away.
  damaged[20] ^= 1;
  EXPECT_FALSE(recognized({}, damaged).width.has_value());
}

TEST(TextRecognitionFailures, GiveTheirSentences) {
  platform::fake::FakeImageRecognizer recognizer;
  const auto sentence = [&](const std::string& bytes) {
    auto result = run_vision_ocr(recognizer, bytes);
    return result ? std::string("<result>") : result.error().display();
  };
  EXPECT_EQ(sentence(""), "The image is empty");
  EXPECT_EQ(sentence(std::string(kMaxRecognitionBytes + 1, 'x')), "The image is too large to read text in");
  // Both refusals above come before the recogniser is called.
  EXPECT_TRUE(recognizer.calls().empty());
  recognizer.fail_next(RecognitionError{RecognitionFailure::TooLarge, "20000 × 20000 pixels"});
  // The recogniser's own limit gives the same sentence as the byte limit and its detail is left
  // out, while a plain failure passes its detail on.
  EXPECT_EQ(sentence("big"), "The image is too large to read text in");
  recognizer.fail_next(RecognitionError{RecognitionFailure::Failed, "The data is not a picture"});
  EXPECT_EQ(sentence("words"), "Text recognition failed: The data is not a picture");
  // Exactly the limit is still accepted.
  EXPECT_EQ(sentence(std::string(kMaxRecognitionBytes, 'x')), "<result>");
}

TEST(TextRecognitionReply, IsCompactJsonWithoutTheWords) {
  Recognition recognition;
  recognition.text = {line_with_word_boxes("Hi there")};
  // As a double, 0.3f is not quite 0.3, so the 0.3 in the reply shows that the confidence is
  // written with float precision.
  recognition.text[0].top_candidate->confidence = 0.3f;
  recognition.codes = {CodeObservation{"12", "VNBarcodeSymbologyEAN8", {0, 0, 0.5, 0.25}}};
  const auto result = recognized(recognition, png_header(2, 3));
  ASSERT_EQ(result.lines.size(), 1u);
  // The words are in the result, so it is the JSON step that leaves them out. The line's y there
  // is 1 - 0.5 - 0.02 = 0.48.
  EXPECT_EQ(result.lines[0].words.size(), 2u);
  EXPECT_EQ(common::json::to_compact(result),
            R"({"text":"Hi there","lines":[{"text":"Hi there","confidence":0.3,)"
            R"("box":{"x":0.0,"y":0.48,"width":1.0,"height":0.02}}],)"
            R"("barcodes":[{"payload":"12","symbology":"EAN8","box":{"x":0.0,"y":0.75,"width":0.5,"height":0.25}}],)"
            R"("width":2,"height":3})");
}

}  // namespace
}  // namespace vantorix::screenshots
