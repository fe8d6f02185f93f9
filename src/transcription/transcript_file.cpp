/*
 * Builds transcript records, stores them as JSON in a project's folder and reads them back. A
 * lookup by project id first resolves the folder and then shares the plain folder reader, so both
 * give the same answers. Absence is a successful empty result, kept apart from a file that is
 * there but fails to read or parse.
 */
#include "transcription/transcript_file.h"

#include "common/atomic_file.h"
#include "common/clock.h"
#include "common/whole_file.h"
#include "library/project/project_store.h"

#include <system_error>
#include <utility>

namespace vantorix::transcription {

TranscriptFile new_transcript_file(std::string engine, std::optional<std::string> language, std::uint64_t duration_ms,
                                   std::vector<TimedText> segments, std::vector<TimedText> words) {
  TranscriptFile file;
  file.schema = std::string(kTranscriptSchema);
  file.version = kTranscriptVersion;
  file.engine = std::move(engine);
  file.language = std::move(language);
  // Depends on `words` still being whole, so it must stay above the move of `words` below.
  file.word_timing = std::string(words.empty() ? kWordTimingEstimated : kWordTimingWord);
  file.duration_ms = duration_ms;
  file.segments = std::move(segments);
  file.words = std::move(words);
  file.created_at = common::now_unix_ms();
  return file;
}

library::TranscriptState transcript_state_from_file(const TranscriptFile& file) {
  library::TranscriptState state;
  state.status = std::string(library::kTranscriptDone);
  state.engine = file.engine;
  state.language = file.language;
  state.word_count = file.words.size();
  // The time of this call, not the file's `created_at`, so the two can differ slightly.
  state.updated_at = common::now_unix_ms();
  return state;
}

common::Result<void> write_transcript_file(const std::filesystem::path& folder, const TranscriptFile& file) {
  return common::write_file_atomic(folder / kTranscriptFileName, json::to_compact(file));
}

common::Result<std::optional<TranscriptFile>> read_transcript_file(const std::filesystem::path& folder) {
  const auto path = folder / kTranscriptFileName;
  std::error_code error;
  // Just a definite "not found" counts as no transcript; another status failure, such as a denied
  // folder, falls through to the read, which reports it.
  if (std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found) {
    return std::optional<TranscriptFile>{};
  }
  auto text = common::read_whole_file(path);
  if (!text) return text.error();
  auto record = json::from_text<TranscriptFile>(*text);
  // The parser gives a plain description, which is wrapped here into the application's error type.
  if (!record) return common::AppError::project_data(record.error());
  return std::optional<TranscriptFile>(*std::move(record));
}

common::Result<std::optional<TranscriptFile>> get_transcript(const library::Library& library, std::string_view id) {
  auto folder = library::project_dir_for_id(library, id);
  if (!folder) return folder.error();
  return read_transcript_file(*folder);
}

}  // namespace vantorix::transcription
