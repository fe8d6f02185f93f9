/*
 * Prepares a locally made transcript for a cloud video and sends it. edit_transcript reads the
 * folder's transcript and moves it onto the edit's timeline; save_client_transcript turns the
 * result into the mutation's arguments, with the words cut into chunks on the way.
 */
#include "cloud/sharing/publishing/client_transcript.h"

#include "cloud/tokens.h"
#include "transcription/transcript_file.h"
#include "transcription/transcript_remap.h"

#include <algorithm>
#include <utility>

namespace vantorix::cloud {

std::optional<EditTranscript> edit_transcript(const std::filesystem::path& folder,
                                              std::span<const library::SourceRange> kept) {
  auto file = transcription::read_transcript_file(folder);
  // The outer test is for a failed read, the inner one for a folder without a transcript; both end
  // as none.
  if (!file || !*file) return std::nullopt;
  std::vector<transcription::KeptRange> ranges;
  ranges.reserve(kept.size());
  for (const library::SourceRange& range : kept) ranges.push_back({range.start_ms, range.end_ms});
  auto mapped = transcription::remap_transcript_to_edit(**file, ranges);
  if (!mapped) return std::nullopt;
  return EditTranscript{std::move(mapped->segments), std::move(mapped->words), (*file)->language};
}

json::Value transcript_cues_value(std::span<const TimedText> cues) {
  json::Value array = json::Value::array();
  for (const TimedText& cue : cues) array.push_back(json::to_value(cue));
  return array;
}

json::Value word_chunks_value(std::span<const std::vector<TimedText>> chunks) {
  json::Value array = json::Value::array();
  for (const auto& chunk : chunks) array.push_back(transcript_cues_value(chunk));
  return array;
}

std::vector<std::vector<TimedText>> cut_into_word_chunks(std::span<const TimedText> words) {
  std::vector<std::vector<TimedText>> chunks;
  for (std::size_t start = 0; start < words.size(); start += kWordsPerChunk) {
    // The minimum keeps the last piece inside the span, since subspan past the end is undefined.
    // 4500 words give pieces of 2000, 2000 and 500.
    const auto piece = words.subspan(start, std::min(kWordsPerChunk, words.size() - start));
    chunks.emplace_back(piece.begin(), piece.end());
  }
  return chunks;
}

common::Result<void> save_client_transcript(const Cloud& cloud, const TenantScope& scope, std::string_view video_id,
                                            const EditTranscript& transcript) {
  json::Value args = json::Value::object();
  args.set("videoId", std::string(video_id));
  args.set("segments", transcript_cues_value(transcript.segments));
  // Without words this is an empty array; the argument is still sent.
  args.set("wordChunks", word_chunks_value(cut_into_word_chunks(transcript.words)));
  // Left out entirely when unknown, not sent as null.
  if (transcript.language) args.set("language", *transcript.language);
  auto saved = call_cloud_function(cloud, {"mutation", kSaveClientTranscript, std::move(args), scope});
  if (!saved) return saved.error();
  return {};
}

}  // namespace vantorix::cloud
