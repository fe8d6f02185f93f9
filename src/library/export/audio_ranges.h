#pragma once

#include "common/result.h"
#include "library/export/published_file.h"

#include <string_view>
#include <vector>

namespace vantorix::library {

inline constexpr std::string_view kAudioRangesHeader = "x-audio-ranges";
inline constexpr std::string_view kInvalidAudioRanges = "Invalid audio ranges";

// The stretches of the source recording whose sound is heard in a published video, as the
// header `x-audio-ranges` carries them: a JSON list whose entries are {startMs, endMs} objects
// (numbers; other keys are ignored and not kept) or [start, end] pairs. Ranges with a start or an
// end that is not finite are dropped, a negative start becomes 0, ranges shorter than 1 ms are dropped,
// and the rest are sorted by start and merged where they touch or overlap: the result is
// disjoint and increasing, and may be empty. Anything else fails with "Invalid audio ranges".
// Thread-safe: pure.
common::Result<std::vector<SourceRange>> parse_audio_ranges_header(std::string_view text);

}  // namespace vantorix::library
