/*
 * Checks how a transcript's timed words are cut into chunks and how chunks and cues are written as
 * JSON.
 */
#include "cloud/sharing/publishing/client_transcript.h"

#include "common/json/json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::cloud {
namespace {

TEST(ClientTranscript, CutsTheWordsIntoChunksOfTwoThousand) {
  const struct {
    std::size_t words;
    std::vector<std::size_t> chunks;
  } rows[] = {{4500, {2000, 2000, 500}}, {2000, {2000}}, {1, {1}}, {0, {}}};
  // 4500 words make 2000, 2000 and 500. Exactly 2000 make one chunk with no empty one after it,
  // and no words make no chunks.
  for (const auto& row : rows) {
    std::vector<TimedText> words;
    for (std::size_t i = 0; i < row.words; ++i) words.push_back({i * 10, i * 10 + 5, "w" + std::to_string(i)});
    const auto chunks = cut_into_word_chunks(words);
    std::vector<std::size_t> sizes;
    for (const auto& chunk : chunks) sizes.push_back(chunk.size());
    EXPECT_EQ(sizes, row.chunks) << row.words;
    if (row.words == 4500) {
      // Two full chunks hold the words 0 to 3999, so the third begins with w4000.
      EXPECT_EQ(chunks[2].front().text, "w4000") << "in order, none lost";
    }
  }
}

TEST(ClientTranscript, WritesCuesAsStartEndAndText) {
  const std::vector<std::vector<TimedText>> chunks = {{{0, 400, "Hello"}, {500, 900, "there"}},
                                                      {{1100, 1400, "again"}}};
  // Each chunk becomes an inner array. The keys come out in alphabetical order, so "end" stands
  // before "start" in the compared text.
  EXPECT_EQ(common::json::to_compact(word_chunks_value(chunks)),
            R"([[{"end":400,"start":0,"text":"Hello"},{"end":900,"start":500,"text":"there"}],)"
            R"([{"end":1400,"start":1100,"text":"again"}]])");
  // Without cues the value is an empty array and not null.
  EXPECT_EQ(common::json::to_compact(transcript_cues_value({})), "[]");
}

}  // namespace
}  // namespace vantorix::cloud
