#pragma once

#include "common/json/value.h"
#include "common/result.h"
#include "library/project/library.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace vantorix::library {

// A project's one caption track lies in `captions.json` beside `project.json`, outside the
// record; versions share it. The core keeps the object exactly as the interface sent it and checks
// only its outline: an object whose `cues` is an array of at most kMaxCaptionCues elements, at
// most kMaxCaptionTrackBytes in compact JSON. Cues and style are the interface's to normalise.
inline constexpr std::string_view kCaptionFileName = "captions.json";
inline constexpr std::size_t kMaxCaptionCues = 2000;
inline constexpr std::size_t kMaxCaptionTrackBytes = 4194304;
inline constexpr std::string_view kUnreadableCaptionTrack = "That caption track could not be read";
inline constexpr std::string_view kCaptionTrackTooLarge = "The caption track is too large";

// Short: run on the main thread. Thread-safe.

// The stored track, or null when the project has none or its file is damaged or out of bounds
// (the next save replaces it). "Unknown project" for a malformed id; a file error when the file
// exists but cannot be read. Takes no lock: every save replaces the file atomically.
common::Result<common::json::Value> get_caption_track(const Library& library, std::string_view id);

// Stores the track, or removes it for none (a missing file is fine; one that cannot be removed
// is a file error). The project must exist
// (read_project_file's errors) before any file is touched; a track out of bounds is refused with
// kUnreadableCaptionTrack or kCaptionTrackTooLarge and the stored one stays. Saves are serialised
// by the library's lock and replace the file atomically, forced to disk before the rename.
common::Result<void> save_caption_track(const Library& library, std::string_view id,
                                        const std::optional<common::json::Value>& track);

}  // namespace vantorix::library
