#pragma once

#include "common/json/json.h"
#include "common/result.h"
#include "library/project/library.h"
#include "library/project/transcript_state.h"
#include "settings/timed_text.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::transcription {

namespace json = common::json;
using settings::TimedText;

inline constexpr std::string_view kTranscriptFileName = "transcript.json";
inline constexpr std::string_view kTranscriptSchema = "vantorix.desktop.transcript";
inline constexpr std::uint32_t kTranscriptVersion = 1;
inline constexpr std::string_view kWordTimingWord = "word";
inline constexpr std::string_view kWordTimingEstimated = "estimated";

// A project's `transcript.json`, the one transcript format of the application (transcription
// writes it, the cloud import writes it, sync reads it). Keys in this order, compact, no newline.
// Readers accept any `schema`, `version`, `engine` and `wordTiming` text.
struct TranscriptFile {
  std::string schema;
  std::uint32_t version = 0;
  std::string engine;  // "whisper-{model id}" made on this computer, "vantorix" from the cloud
  std::optional<std::string> language;
  std::string word_timing;  // "word" with words, "estimated" without
  std::uint64_t duration_ms = 0;
  std::vector<TimedText> segments;
  std::vector<TimedText> words;
  std::uint64_t created_at = 0;

  friend bool operator==(const TranscriptFile&, const TranscriptFile&) = default;
};

constexpr auto json_record(json::Tag<TranscriptFile>) {
  using F = TranscriptFile;
  return json::record<F>("TranscriptFile", json::required("schema", &F::schema), json::required("version", &F::version),
                         json::required("engine", &F::engine), json::defaulted("language", &F::language),
                         json::required("wordTiming", &F::word_timing), json::defaulted("durationMs", &F::duration_ms),
                         json::required("segments", &F::segments), json::defaulted("words", &F::words),
                         json::required("createdAt", &F::created_at));
}

// A file made now, with the schema, version 1 and the word timing its words give.
TranscriptFile new_transcript_file(std::string engine, std::optional<std::string> language, std::uint64_t duration_ms,
                                   std::vector<TimedText> segments, std::vector<TimedText> words);

// The project's "done" state for the file: its engine and language, its number of words, now.
library::TranscriptState transcript_state_from_file(const TranscriptFile& file);

// Replaces `transcript.json` in the folder through a temporary file and a rename, so that a
// reader sees the old transcript or the new one. A file error leaves the old file as it was.
common::Result<void> write_transcript_file(const std::filesystem::path& folder, const TranscriptFile& file);

// The folder's transcript; none when there is no `transcript.json`; a file error when it cannot
// be read, a project-data error with the reader's description when it does not read.
common::Result<std::optional<TranscriptFile>> read_transcript_file(const std::filesystem::path& folder);

// The command's answer: the project's transcript as read (unknown keys left out, defaults
// filled in), or null. "Unknown project" for an id that is not one. Thread-safe.
common::Result<std::optional<TranscriptFile>> get_transcript(const library::Library& library, std::string_view id);

}  // namespace vantorix::transcription
