#pragma once

#include "common/json/json.h"
#include "common/result.h"
#include "library/project/library.h"
#include "library/project/pause_range.h"
#include "library/project/project.h"
#include "library/project/project_entry.h"
#include "platform/media_files.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A quick recording is handed over as one MP4 with its pauses cut out, instead of a project to
// edit.
namespace vantorix::recording {

inline constexpr std::string_view kQuickStemFallback = "Vantorix-Recording";
inline constexpr std::size_t kQuickStemBytes = 120;
// Kept stretches shorter than this are cut out with the pauses around them.
inline constexpr std::uint64_t kShortestKeptMs = 50;
inline constexpr std::chrono::seconds kQuickExportTimeout{1800};
inline constexpr std::string_view kNothingOutsideThePauses = "Nothing was recorded outside the pauses";

using KeptRange = std::pair<std::uint64_t, std::uint64_t>;  // [start, end) in ms of the recording

// What a finished quick recording answers.
struct QuickRecording {
  library::ProjectEntry project;
  std::string path;  // absolute, as text
  std::string file_name;
  std::uint64_t size_bytes = 0;
  std::uint64_t duration_ms = 0;
};

// The stretches outside the pauses, in order: pauses clipped to the length, merged where they
// overlap or touch, and stretches shorter than 50 ms left out.
std::vector<KeptRange> kept_ranges(std::uint64_t duration_ms, std::span<const library::PauseRange> paused);

// The file's stem for a title: ASCII letters, digits, "." and "_" kept, runs of anything else one
// "-", no "-" or "." at either end, no "..", at most 120 bytes; "Vantorix-Recording" when nothing
// is left.
std::string quick_file_stem(std::string_view title);

// Writes the kept stretches of `source` to `output`: a byte copy when `is_whole`, else a copy of
// the stretches' packets (nothing encoded again), given up after 30 minutes. Errors: "The
// recording path is not usable", "The export path is not usable", "Nothing was recorded outside
// the pauses", "Saving the MP4 took too long", "Could not save the MP4: {}", a File error.
// Blocks: run it on the blocking pool.
common::Result<void> export_quick_mp4(platform::MediaFiles& media, const std::filesystem::path& source,
                                      const std::filesystem::path& output, std::span<const KeptRange> kept,
                                      bool is_whole);

// Records `file` (relative to the project folder) as the project's published file, with
// `publishStatus` "ready". Fails with the store's errors, leaving `project.json` as it was.
common::Result<library::Project> record_quick_export(const library::Library& library, std::string_view id,
                                                     const std::string& file, std::span<const KeptRange> kept,
                                                     std::uint64_t duration_ms, std::uint64_t size_bytes);

// `finish_quick_recording`: the project's screen recording without its pauses, as
// `exports/<stem>.mp4`, recorded as its published file. Errors: the store's, "The recording has
// no video", "That file name is not allowed", "Nothing was recorded outside the pauses", those of
// export_quick_mp4, File errors. `screen.mp4` is never changed. Blocks: run it on the blocking
// pool.
common::Result<QuickRecording> finish_quick_recording(const library::Library& library, platform::MediaFiles& media,
                                                      std::string_view id, std::string_view name);

}  // namespace vantorix::recording

namespace vantorix::common::json {

// Written only: the reply of `finish_quick_recording`.
template <>
struct Codec<recording::QuickRecording> {
  static std::string expected() { return "struct QuickRecording"; }
  static void write(Writer& w, const recording::QuickRecording& quick) {
    w.begin_object();
    w.key("project");
    Codec<library::ProjectEntry>::write(w, quick.project);
    w.key("path");
    w.string(quick.path);
    w.key("fileName");
    w.string(quick.file_name);
    w.key("sizeBytes");
    w.unsigned_integer(quick.size_bytes);
    w.key("durationMs");
    w.unsigned_integer(quick.duration_ms);
    w.end_object();
  }
};

}  // namespace vantorix::common::json
