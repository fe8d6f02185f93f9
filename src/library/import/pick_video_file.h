#pragma once

#include "common/result.h"
#include "library/import/import_state.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kFilePickerClosed = "The file picker closed unexpectedly: ";

// Shows the open panel for one video file (filter "Video": mp4, mov, m4v, webm), titled `title`
// when given, starting in the user's Videos folder when it is known, and answers the chosen
// file's path as text (ill-formed UTF-8 replaced), or none when the user cancels or picks a
// place that is no local file. "The file picker closed unexpectedly: {}" when the panel went
// away without an answer. Blocks until the user answers: run on the pool for blocking work.
common::Result<std::optional<std::string>> pick_video_file(const ImportState& imports,
                                                           const std::optional<std::string>& title);

}  // namespace vantorix::library
