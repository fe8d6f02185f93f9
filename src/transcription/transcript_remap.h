#pragma once

#include "settings/timed_text.h"
#include "transcription/transcript_file.h"

#include <optional>
#include <span>
#include <utility>
#include <vector>

// A transcript moved from the recording's timeline onto an edit's, whose kept stretches play one
// after the other. Thread-safe: pure functions.
namespace vantorix::transcription {

// A stretch of the recording that the edit keeps, in milliseconds of the recording.
struct KeptRange {
  double start = 0;
  double end = 0;
};

struct RemappedTranscript {
  std::vector<TimedText> segments;
  std::vector<TimedText> words;

  friend bool operator==(const RemappedTranscript&, const RemappedTranscript&) = default;
};

// The file's words regrouped into segments on the edited timeline (or, without words, its
// segments mapped one to one); an item that does not overlap its best range by half of the
// shorter of the two is dropped. None when no range is usable or nothing maps.
std::optional<RemappedTranscript> remap_transcript_to_edit(const TranscriptFile& file, std::span<const KeptRange> kept);

}  // namespace vantorix::transcription
