// transcript.json: what is written, how it reads back, and what get_transcript answers.
#include "transcription/transcript_file.h"

#include "library/library_fixture.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vantorix::transcription {
namespace {

namespace fs = std::filesystem;
using test_support::read_file_text;
using test_support::write_file_text;

class TranscriptFileTest : public library::test::LibraryFixture, public ::testing::Test {
 protected:
  std::string id_ = library::test::test_id(1);
  fs::path folder_ = folder_of(id_);
};

TEST_F(TranscriptFileTest, WritesCompactKeysInOrderWithTheWordTimingItsWordsGive) {
  // The word timing is not passed in. It follows from the word list: "word" when there are words,
  // "estimated" when the list is empty, as the second half of this test shows.
  auto file = new_transcript_file("whisper-base", "en", 2500, {{0, 900, "Hello there."}},
                                  {{0, 400, "Hello"}, {450, 900, "there."}});
  // A fixed time replaces the one set at creation, since the whole text is compared below.
  file.created_at = 1700000000000;
  ASSERT_TRUE(write_transcript_file(folder_, file));
  // The comparison is exact, so a change in key order, spacing or number format fails here even if
  // the file would still read back.
  EXPECT_EQ(read_file_text(folder_ / "transcript.json"),
            R"({"schema":"vantorix.desktop.transcript","version":1,"engine":"whisper-base","language":"en",)"
            R"("wordTiming":"word","durationMs":2500,"segments":[{"start":0,"end":900,"text":"Hello there."}],)"
            R"("words":[{"start":0,"end":400,"text":"Hello"},{"start":450,"end":900,"text":"there."}],)"
            R"("createdAt":1700000000000})");
  EXPECT_EQ(transcript_state_from_file(file).word_count, 2u);

  const auto estimated = new_transcript_file("vantorix", std::nullopt, 0, {{0, 1, "Hi"}}, {});
  EXPECT_EQ(estimated.word_timing, "estimated");
  EXPECT_EQ(transcript_state_from_file(estimated).word_count, 0u);
  EXPECT_EQ(transcript_state_from_file(estimated).status, "done");
  ASSERT_TRUE(write_transcript_file(folder_, estimated));
  // A missing language is written out as null and its key is not left off, so readers find the
  // same keys in each file.
  EXPECT_NE(read_file_text(folder_ / "transcript.json").find(R"("language":null)"), std::string::npos);
}

TEST_F(TranscriptFileTest, ReadsWhatOtherWritersLeaveAndNamesWhatIsMissing) {
  struct Case {
    std::string text;
    std::string answer;  // get_transcript's compact reply, or "!" and the failure
  };
  // The head leaves out language, so the cases can add it as null or omit it. Its schema and
  // version differ from what this program writes, and they are expected back unchanged: the reader
  // does not judge either.
  const std::string head = R"({"schema":"other","version":7,"engine":"vantorix","wordTiming":"estimated",)";
  // Language, duration and words may be absent and read as null, 0 and an empty list, while an
  // unknown key such as "extra" is dropped. Blank space after the object is accepted. An array is
  // read by position in the order the fields are written, so its sixth value, 9, becomes
  // durationMs. With several required fields missing, the first in that order is named: schema,
  // not engine.
  const std::vector<Case> cases = {
      {head + R"("segments":[],"createdAt":5,"extra":true})",
       R"({"schema":"other","version":7,"engine":"vantorix","language":null,"wordTiming":"estimated",)"
       R"("durationMs":0,"segments":[],"words":[],"createdAt":5})"},
      {head + R"("language":null,"segments":[],"createdAt":5}  )" + "\n",
       R"({"schema":"other","version":7,"engine":"vantorix","language":null,"wordTiming":"estimated",)"
       R"("durationMs":0,"segments":[],"words":[],"createdAt":5})"},
      {R"(["s",1,"e","fr","word",9,[],[],3])",
       R"({"schema":"s","version":1,"engine":"e","language":"fr","wordTiming":"word","durationMs":9,)"
       R"("segments":[],"words":[],"createdAt":3})"},
      {head + R"("segments":[]})", "!Project data error: missing field `createdAt`"},
      {R"({"version":1})", "!Project data error: missing field `schema`"},
  };
  for (const auto& c : cases) {
    write_file_text(folder_ / "transcript.json", c.text);
    auto read = get_transcript(library(), id_);
    // Success and failure are folded into one string, so a single column in the table can hold
    // either.
    const std::string answer = read ? json::to_compact(*read) : "!" + read.error().display();
    if (c.answer.starts_with('!')) {
      // For a failure only the beginning is fixed, and the message may go on after the field's
      // name.
      EXPECT_TRUE(answer.starts_with(c.answer)) << c.text << "\n" << answer;
    } else {
      EXPECT_EQ(answer, c.answer) << c.text;
    }
  }
}

TEST_F(TranscriptFileTest, RefusesRepeatedKeysTrailingDataAndWrongTypes) {
  // In order: a repeated key, a second document after the first, a negative version, a segment
  // without text, and an empty file. The second differs from the trailing blanks accepted above in
  // that more than white space follows the object.
  const std::vector<std::string> texts = {
      R"({"schema":"a","schema":"b","version":1,"engine":"e","wordTiming":"word","segments":[],"createdAt":1})",
      R"({"schema":"a","version":1,"engine":"e","wordTiming":"word","segments":[],"createdAt":1} {})",
      R"({"schema":"a","version":-1,"engine":"e","wordTiming":"word","segments":[],"createdAt":1})",
      R"({"schema":"a","version":1,"engine":"e","wordTiming":"word","segments":[{"start":1,"end":2}],"createdAt":1})",
      "",
  };
  for (const auto& text : texts) {
    write_file_text(folder_ / "transcript.json", text);
    auto read = read_transcript_file(folder_);
    ASSERT_FALSE(read) << text;
    // All of these are errors of content, so they carry the project data prefix and not the file
    // prefix of the next test.
    EXPECT_TRUE(read.error().display().starts_with("Project data error: ")) << read.error().display();
  }
}

TEST_F(TranscriptFileTest, AnswersNullWithoutAFileAndRefusesIdsAndUnreadableFiles) {
  // A project without a transcript is an ordinary state, so the call succeeds with an empty value
  // that serialises to null.
  auto none = get_transcript(library(), id_);
  ASSERT_TRUE(none);
  EXPECT_EQ(json::to_compact(*none), "null");

  // An id that is not of the expected form is turned down before it can serve as part of a path.
  auto malformed = get_transcript(library(), "../elsewhere");
  ASSERT_FALSE(malformed);
  EXPECT_EQ(malformed.error().display(), "Unknown project");

  // A folder in the file's place exists but cannot be read as a file. This must be reported and
  // not mistaken for a project without a transcript.
  fs::create_directories(folder_ / "transcript.json");
  auto folder = get_transcript(library(), id_);
  ASSERT_FALSE(folder);
  EXPECT_TRUE(folder.error().display().starts_with("File error: ")) << folder.error().display();
}

}  // namespace
}  // namespace vantorix::transcription
