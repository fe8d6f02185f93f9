/*
 * Checks how a published video is read from a raw request: the small header parsers first, then
 * read_rendered_video, which applies them together. The parsers turn text into a value or refuse
 * it, and the reader stops at its first failing check, so the order of checks decides which
 * message the caller sees. Request supplies a valid set of headers and a body that each test
 * alters.
 */
#include "library/export/rendered_video.h"

#include "library/export/audio_ranges.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::library {
namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
const std::string kId = "0f8fad5b-d9cb-469f-a165-000000000001";

// One leading plus is allowed, but no spaces, fractions or exponents. A value one above the 64-bit
// maximum is refused instead of wrapping to 0.
TEST(RenderedVideo, EditRevisionsAreUnsignedDecimals) {
  const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> cases = {
      {"7", 7},
      {"+7", 7},
      {"0", 0},
      {"18446744073709551615", kMax},
      {"18446744073709551616", std::nullopt},
      {"-7", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"++7", std::nullopt},
      {"7.0", std::nullopt},
      {" 7", std::nullopt},
      {"7 ", std::nullopt},
      {"0x7", std::nullopt},
      {"1e3", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parse_unsigned_header(text), expected) << text;
}

// Halves round up, so 2.5 gives 3 and not the even 2. Numbers out of range are clamped: negatives
// and NaN to 0, large ones to the maximum, even 1e400, which a double cannot hold. Only text that
// is not entirely a number is refused.
TEST(RenderedVideo, DurationsAreRoundedToWholeMillisecondsWithinRange) {
  const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> cases = {
      {"1234.5", 1235},
      {"1234.4", 1234},
      {"0.5", 1},
      {"+2.5", 3},
      {"1e3", 1000},
      {"-3", 0},
      {"-0.5", 0},
      {"NaN", 0},
      {"nan", 0},
      {"-inf", 0},
      {"inf", kMax},
      {"infinity", kMax},
      {"1e30", kMax},
      {"1e400", kMax},
      {"-1e400", 0},
      {"1e-400", 0},
      {"18446744073709551615", kMax},
      {".5", 1},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"+-3", std::nullopt},
      {"12ms", std::nullopt},
      {" 12", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parse_duration_header(text), expected) << text;
}

TEST(RenderedVideo, TheMediaTypeNamesThePublishedFilesExtension) {
  struct Case {
    std::string mime_type;
    std::string media_type;
    std::string extension;
  };
  // Parameters after the semicolon and outer spaces are dropped, but letter case is kept. A type
  // that is not recognised, even an empty one, falls back to mp4.
  const std::vector<Case> cases = {
      {"video/webm;codecs=vp9", "video/webm", "webm"},
      {" video/webm ; codecs=vp9", "video/webm", "webm"},
      {"video/quicktime", "video/quicktime", "mov"},
      {"video/mp4", "video/mp4", "mp4"},
      {"VIDEO/WEBM", "VIDEO/WEBM", "mp4"},  // compared exactly
      {"", "", "mp4"},
      {"image/gif", "image/gif", "mp4"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(media_type_of(c.mime_type), c.media_type) << c.mime_type;
    EXPECT_EQ(published_extension(media_type_of(c.mime_type)), c.extension) << c.mime_type;
  }
}

// std::to_string prints six decimals, which is why the expected texts read like 0.000000.
std::string ranges_text(const std::vector<SourceRange>& ranges) {
  std::string text;
  for (const auto& r : ranges) text += "[" + std::to_string(r.start_ms) + "," + std::to_string(r.end_ms) + "]";
  return text;
}

TEST(RenderedVideo, AudioRangesAreCleanedSortedAndMerged) {
  // In the first row -5 becomes 0, the ranges 0 to 100 and 50 to 200 merge, and the last is
  // dropped because it lasts 0.5 ms, under the 1 ms minimum. Ranges that touch at 30 are joined,
  // but a gap from 10 to 10.5 stays. A range may be an object or a pair of numbers, extra keys are
  // ignored, and one that ends before it starts is dropped.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"([{"startMs":-5,"endMs":100},{"startMs":50,"endMs":200},{"startMs":300,"endMs":300.5}])",
       "[0.000000,200.000000]"},
      {"[]", ""},
      {" [ ] ", ""},
      {R"([[10,20],{"startMs":0,"endMs":5,"extra":true}])", "[0.000000,5.000000][10.000000,20.000000]"},
      {R"([{"startMs":30,"endMs":40},{"startMs":10,"endMs":30},{"startMs":35,"endMs":50}])", "[10.000000,50.000000]"},
      {R"([{"startMs":0,"endMs":10},{"startMs":10.5,"endMs":20}])", "[0.000000,10.000000][10.500000,20.000000]"},
      {R"([{"startMs":5,"endMs":5.9},{"startMs":8,"endMs":2}])", ""},
  };
  for (const auto& [text, expected] : cases) {
    auto ranges = parse_audio_ranges_header(text);
    ASSERT_TRUE(ranges) << text;
    EXPECT_EQ(ranges_text(*ranges), expected) << text;
  }

  // A wrong shape refuses the whole header, unlike a short or backward range, which is just left
  // out. A pair must have exactly two numbers, and nothing may follow the array.
  const std::vector<std::string> invalid = {
      "",
      "{}",
      R"({"startMs":0,"endMs":1})",
      R"([{"startMs":0}])",
      R"([{"startMs":"0","endMs":1}])",
      "[1,2]",
      "[[1]]",
      "[[1,2,3]]",
      "[null]",
      "[] x",
      "[{\"startMs\":0,\"endMs\":1}",
  };
  for (const auto& text : invalid) {
    auto ranges = parse_audio_ranges_header(text);
    ASSERT_FALSE(ranges) << text;
    EXPECT_EQ(ranges.error().display(), kInvalidAudioRanges) << text;
  }
}

// A request as the shell would hand it over, from a plain table of headers.
struct Request {
  // Valid as they stand, so a row fails only through its own changes. The version and audio range
  // headers are optional and left out.
  std::map<std::string, std::string> headers = {
      {"x-project-id", kId}, {"x-edit-revision", "3"}, {"x-duration-ms", "1500"}, {"x-mime-type", "video/mp4"}};
  // None stands for a request that carries no file bytes, which is answered differently from an
  // empty body.
  std::optional<std::string> body = std::string("video");

  // The two callbacks read headers through this object, so it must outlive the returned request.
  RawBodyRequest view() const {
    RawBodyRequest request;
    request.header = [this](std::string_view name) -> common::Result<std::string> {
      auto found = headers.find(std::string(name));
      if (found == headers.end()) return common::AppError::message("Missing " + std::string(name));
      return found->second;
    };
    // An absent optional header is no error, while the callback above answers one with a message
    // naming the header.
    request.optional_header = [this](std::string_view name) -> std::optional<std::string> {
      auto found = headers.find(std::string(name));
      if (found == headers.end()) return std::nullopt;
      return found->second;
    };
    if (body) request.bytes = *body;
    return request;
  }
};

TEST(RenderedVideo, TheFirstFailingCheckInTheRequestsOrderAnswers) {
  struct Case {
    std::string what;
    std::map<std::string, std::optional<std::string>> changes;  // none removes the header
    std::optional<std::string> body;
    std::string expected;
  };
  const std::optional<std::string> video = std::string("video");
  // Many rows break two things, and the expected message belongs to the check that runs first. The
  // project id must be present before anything else, but its form is checked only after the body:
  // with id "abc" and no body, the answer is about the body. The version's form comes last.
  const std::vector<Case> cases = {
      {"no id", {{"x-project-id", std::nullopt}, {"x-edit-revision", "x"}}, video, "Missing x-project-id"},
      {"no revision", {{"x-edit-revision", std::nullopt}, {"x-duration-ms", "x"}}, video, "Missing x-edit-revision"},
      {"bad revision", {{"x-edit-revision", "-7"}, {"x-duration-ms", "x"}}, video, "Invalid edit revision"},
      {"no duration", {{"x-duration-ms", std::nullopt}, {"x-mime-type", std::nullopt}}, video, "Missing x-duration-ms"},
      {"bad duration", {{"x-duration-ms", "abc"}, {"x-mime-type", std::nullopt}}, video, "Invalid duration"},
      {"no media type", {{"x-mime-type", std::nullopt}, {"x-audio-ranges", "x"}}, video, "Missing x-mime-type"},
      {"bad ranges", {{"x-audio-ranges", "[1,2]"}}, std::nullopt, "Invalid audio ranges"},
      {"json body", {{"x-project-id", "abc"}}, std::nullopt, "Expected file bytes"},
      {"empty body", {{"x-project-id", "abc"}}, std::string(), "The rendered video is empty"},
      {"bad id", {{"x-project-id", "abc"}, {"x-version-id", "../x"}}, video, "Unknown project"},
      {"bad version", {{"x-version-id", "v-AB"}}, video, "Invalid version"},
      {"dotted version", {{"x-version-id", "v-../../x"}}, video, "Invalid version"},
  };
  for (const auto& c : cases) {
    // Each row starts from the valid defaults, so changes do not carry over to the next.
    Request request;
    request.body = c.body;
    for (const auto& [name, value] : c.changes) {
      if (value)
        request.headers[name] = *value;
      else
        request.headers.erase(name);
    }
    auto read = read_rendered_video(request.view());
    ASSERT_FALSE(read) << c.what;
    EXPECT_EQ(read.error().display(), c.expected) << c.what;
  }
}

TEST(RenderedVideo, AbsentEmptyAndMainVersionsAreTheMainEdit) {
  // The three spellings give the same result: no version id at all.
  for (const std::optional<std::string>& version :
       {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("main")}) {
    Request request;
    if (version) request.headers["x-version-id"] = *version;
    auto read = read_rendered_video(request.view());
    ASSERT_TRUE(read) << version.value_or("<absent>");
    EXPECT_FALSE(read->version_id);
    EXPECT_FALSE(read->audio_ranges) << "no header, no ranges";
  }
  Request request;
  request.headers["x-version-id"] = "v-abc123";
  request.headers["x-mime-type"] = "video/webm;codecs=vp9";
  // An empty list is kept apart from a missing header: here audio_ranges is present and empty,
  // above it is absent.
  request.headers["x-audio-ranges"] = "[]";
  auto read = read_rendered_video(request.view());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->version_id, "v-abc123");
  EXPECT_EQ(read->media_type, "video/webm");
  EXPECT_EQ(read->edit_revision, 3U);
  EXPECT_EQ(read->duration_ms, 1500U);
  ASSERT_TRUE(read->audio_ranges);
  EXPECT_TRUE(read->audio_ranges->empty());
  EXPECT_EQ(read->bytes, "video");
}

}  // namespace
}  // namespace vantorix::library
