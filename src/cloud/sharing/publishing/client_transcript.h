#pragma once

#include "cloud/cloud.h"
#include "cloud/tenant_scope.h"
#include "common/json/json.h"
#include "common/result.h"
#include "library/export/published_file.h"
#include "settings/timed_text.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The transcript made on this computer, as a cloud video of a published edit receives it: moved
// from the recording's timeline onto the edit's, and sent with the mutation
// "videoTranscriptEditing:saveClientTranscript", so the web application need not transcribe the
// video again. Thread-safe; save_client_transcript blocks on the network.
namespace vantorix::cloud {

namespace json = common::json;
using settings::TimedText;

// The create or update argument that leaves the web copy's transcript to the one sent from here.
inline constexpr std::string_view kSkipTranscription = "skipTranscription";
inline constexpr std::string_view kSaveClientTranscript = "videoTranscriptEditing:saveClientTranscript";
// The most words the mutation takes in one list of `wordChunks`.
inline constexpr std::size_t kWordsPerChunk = 2000;

struct EditTranscript {
  std::vector<TimedText> segments;
  std::vector<TimedText> words;
  std::optional<std::string> language;  // the transcript file's
};

// The project folder's transcript on the timeline of an edit that keeps the ranges; none when
// the folder has no transcript, it cannot be read, or nothing of it falls in the ranges. The
// transcript only spares the web application some work, so an unreadable one counts as none.
std::optional<EditTranscript> edit_transcript(const std::filesystem::path& folder,
                                              std::span<const library::SourceRange> kept);

// Cues as the backend takes them: an array of {start, end, text} in milliseconds.
common::json::Value transcript_cues_value(std::span<const TimedText> cues);
// An array of such arrays, one per list.
common::json::Value word_chunks_value(std::span<const std::vector<TimedText>> chunks);
// The words in order, cut into lists of kWordsPerChunk (the last one shorter; none for no words).
std::vector<std::vector<TimedText>> cut_into_word_chunks(std::span<const TimedText> words);

// Sends the transcript for the video to the scope's backend: `videoId`, `segments`,
// `wordChunks`, and `language` when known. Fails with the backend call's sentence.
common::Result<void> save_client_transcript(const Cloud& cloud, const TenantScope& scope, std::string_view video_id,
                                            const EditTranscript& transcript);

}  // namespace vantorix::cloud
