#pragma once

#include "library/export/published_file.h"

#include <string>
#include <string_view>

// The audio key of a published file: which stretches of the recording its sound comes from, as
// text. A cloud copy keeps the key of the audio last uploaded for it, so an update whose key is
// unchanged can leave the web application's audio as it is. Stored in `project.json`: the form
// must stay. Thread-safe: pure.
namespace vantorix::cloud {

// The key of a file that does not say which stretches it keeps.
inline constexpr std::string_view kUnknownAudioKey = "unknown";

// Each kept range as "{start}-{end}" in whole milliseconds (rounded, halves away from zero,
// saturating at the 64-bit limits), joined by ","; "" for no range, "unknown" without ranges.
std::string describe_audio_ranges(const library::PublishedFile& published);

}  // namespace vantorix::cloud
