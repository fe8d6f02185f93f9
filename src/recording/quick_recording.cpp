/*
 * Turns a finished recording into a single MP4 without its pauses and marks it as the project's
 * published file. finish_quick_recording drives the steps: read the project, derive a file name,
 * compute the kept stretches, write the file, measure it, and only then record it. The kept
 * stretches are the shared currency: they decide between a byte copy and a packet copy, are stored
 * with the published file, and give the duration when the output cannot be measured. Each step
 * returns early on failure, so the project is not marked as published before its file exists.
 */
#include "recording/quick_recording.h"

#include "common/clock.h"
#include "common/json/utf8.h"
#include "common/stoppable_wait.h"
#include "library/export/export_files.h"
#include "library/export/export_names.h"
#include "library/project/path_text.h"
#include "library/project/project_store.h"
#include "library/project/record_file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <stop_token>
#include <system_error>
#include <thread>

namespace vantorix::recording {

namespace {

namespace fs = std::filesystem;
using common::AppError;

constexpr std::array<std::string_view, 7> kExportSuffixes = {".mp4", ".mov", ".webm", ".gif", ".srt", ".vtt", ".md"};

// "-" is left out on purpose of the loop in quick_file_stem: it takes the replacement branch, so
// dashes in a title merge with the ones put in for other characters.
bool is_kept_character(char character) {
  return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
         (character >= '0' && character <= '9') || character == '.' || character == '_';
}

std::string trim_dashes_and_dots(std::string text) {
  const auto is_edge = [](char c) { return c == '-' || c == '.'; };
  while (!text.empty() && is_edge(text.back())) text.pop_back();
  std::size_t first = 0;
  while (first < text.size() && is_edge(text[first])) ++first;
  return text.substr(first);
}

AppError file_error(const std::error_code& error) { return AppError::file(error); }

// Copies the stretches' packets, stopping the copy when it runs past the time limit.
common::Result<void> cut(platform::MediaFiles& media, const fs::path& source, const fs::path& output,
                         std::span<const KeptRange> kept) {
  std::vector<platform::MediaRange> ranges;
  for (const auto& [start, end] : kept) {
    ranges.push_back({std::chrono::milliseconds(start), std::chrono::milliseconds(end)});
  }
  std::stop_source give_up;
  std::atomic<bool> is_late = false;
  // Waits until the copy finishes or the time limit passes; in the second case it asks remux to
  // stop through the token. It is declared after give_up and is_late, which it uses by reference,
  // so it is joined before they are destroyed even if remux throws.
  std::jthread watchdog([&](std::stop_token finished) {
    if (!common::wait_until_stop_or(finished, std::chrono::steady_clock::now() + kQuickExportTimeout)) {
      is_late = true;
      give_up.request_stop();
    }
  });
  auto copied = media.remux(source, output, ranges, give_up.get_token());
  watchdog.request_stop();
  // Joining before is_late is read settles its value: the watchdog can no longer change it.
  watchdog.join();
  // Tested before the copy's own result, so a copy stopped by the time limit is reported as too
  // slow and not as a failed save.
  if (is_late) return AppError::message("Saving the MP4 took too long");
  if (!copied) return AppError::message("Could not save the MP4: " + copied.error().display());
  return {};
}

}  // namespace

// For 10000 ms with pauses 30–2000, 1500–4000 and 9000–12000, the last is clipped to 9000–10000.
// The walk keeps 0–30 and 4000–9000, and the 30 ms stretch is then dropped as too short, leaving
// only 4000–9000.
std::vector<KeptRange> kept_ranges(std::uint64_t duration_ms, std::span<const library::PauseRange> paused) {
  std::vector<KeptRange> pauses;
  for (const auto& pause : paused) {
    const std::uint64_t end = std::min(pause.end_ms, duration_ms);
    // Drops pauses that are empty, reversed or begin at or after the end of the recording.
    if (pause.start_ms < end) pauses.emplace_back(pause.start_ms, end);
  }
  // The walk below looks only forward, so it needs the pauses ordered by start.
  std::sort(pauses.begin(), pauses.end());
  std::vector<KeptRange> kept;
  std::uint64_t cursor = 0;
  for (const auto& [start, end] : pauses) {
    if (start > cursor) kept.emplace_back(cursor, start);
    // Taking the maximum keeps a pause nested inside a longer one from moving the cursor back into
    // paused time.
    cursor = std::max(cursor, end);
  }
  if (cursor < duration_ms) kept.emplace_back(cursor, duration_ms);
  // The subtraction cannot wrap, because a stretch is added only when its start is below its end.
  // A recording shorter than the limit ends up with no stretches at all.
  std::erase_if(kept, [](const KeptRange& range) { return range.second - range.first < kShortestKeptMs; });
  return kept;
}

// "Q3: Plan.. v2/" first becomes "Q3-Plan..-v2-", loses its last dash in the trim, and ends as
// "Q3-Plan.-v2" once the double dot is collapsed. Each byte of a non-ASCII character is replaced,
// so a run of them leaves one dash.
std::string quick_file_stem(std::string_view title) {
  std::string stem;
  for (const char character : title) {
    if (is_kept_character(character)) {
      stem.push_back(character);
    } else if (stem.empty() || stem.back() != '-') {
      stem.push_back('-');
    }
  }
  stem = trim_dashes_and_dots(std::move(stem));
  std::string collapsed;
  for (const char character : stem) {
    if (character == '.' && !collapsed.empty() && collapsed.back() == '.') continue;
    collapsed.push_back(character);
  }
  // Only ASCII is left here, so cutting at a byte count cannot split a character.
  if (collapsed.size() > kQuickStemBytes) collapsed.resize(kQuickStemBytes);
  // The cut can leave a dash or dot at the new end, hence the second trim.
  collapsed = trim_dashes_and_dots(std::move(collapsed));
  return collapsed.empty() ? std::string(kQuickStemFallback) : collapsed;
}

common::Result<void> export_quick_mp4(platform::MediaFiles& media, const fs::path& source, const fs::path& output,
                                      std::span<const KeptRange> kept, bool is_whole) {
  // The whole recording needs no remuxing, so this branch returns before the checks that only the
  // packet copy needs. An earlier export of the same name is overwritten.
  if (is_whole) {
    std::error_code error;
    fs::copy_file(source, output, fs::copy_options::overwrite_existing, error);
    if (error) return file_error(error);
    return {};
  }
  if (!common::json::is_valid_utf8(source.native())) return AppError::message("The recording path is not usable");
  if (!common::json::is_valid_utf8(output.native())) return AppError::message("The export path is not usable");
  if (kept.empty()) return AppError::message(std::string(kNothingOutsideThePauses));
  std::error_code ignored;  // the copy replaces it anyway; this only clears the way
  fs::remove(output, ignored);
  return cut(media, source, output, kept);
}

common::Result<library::Project> record_quick_export(const library::Library& library, std::string_view id,
                                                     const std::string& file, std::span<const KeptRange> kept,
                                                     std::uint64_t duration_ms, std::uint64_t size_bytes) {
  return library::change_project(library, id, [&](library::Project& project, const fs::path&) {
    library::PublishedFile published;
    published.file = file;
    published.mime_type = "video/mp4";
    // Taken from the project handed to this change, not from a copy read earlier, so it matches
    // the state being saved.
    published.edit_revision = project.edit_revision;
    published.duration_ms = duration_ms;
    published.size_bytes = size_bytes;
    published.created_at = common::now_unix_ms();
    // Creates the list before the loop, so it is present even when there are no stretches to add.
    published.audio_ranges.emplace();
    for (const auto& [start, end] : kept) {
      library::SourceRange range;
      range.start_ms = static_cast<double>(start);
      range.end_ms = static_cast<double>(end);
      published.audio_ranges->push_back(range);
    }
    project.published = std::move(published);
    project.publish_status = "ready";
    // Clears an error left by an earlier publish, which would contradict the "ready" status.
    project.publish_error.reset();
    return common::Result<void>();
  });
}

common::Result<QuickRecording> finish_quick_recording(const library::Library& library, platform::MediaFiles& media,
                                                      std::string_view id, std::string_view name) {
  auto project = library::read_project_file(library, id);
  if (!project) return project.error();
  auto folder = library::project_dir_for_id(library, id);
  if (!folder) return folder.error();
  if (!project->files.screen) return AppError::message("The recording has no video");
  auto source = library::record_file_path(*folder, *project->files.screen);
  if (!source) return source.error();
  const std::string file_name = quick_file_stem(name) + ".mp4";
  if (!library::is_allowed_export_name(file_name, kExportSuffixes)) {
    return AppError::message("That file name is not allowed");
  }
  const fs::path exports = *folder / library::kExportsFolderName;
  std::error_code error;
  fs::create_directories(exports, error);
  if (error) return file_error(error);
  const fs::path output = exports / file_name;

  const auto kept = kept_ranges(project->duration_ms, project->paused_ranges);
  if (kept.empty()) return AppError::message(std::string(kNothingOutsideThePauses));
  // True only for a single stretch from 0 to the full length. If even a short stretch at either
  // end was dropped, the file goes through the packet copy instead.
  const bool is_whole = kept.size() == 1 && kept[0].first == 0 && kept[0].second == project->duration_ms;
  auto exported = export_quick_mp4(media, *source, output, kept, is_whole);
  if (!exported) return exported.error();

  const auto size = fs::file_size(output, error);
  if (error) return file_error(error);
  auto facts = media.probe(output);
  // The written file's own length is preferred, since copied packets need not match the requested
  // times to the millisecond.
  std::optional<std::uint64_t> measured = facts ? platform::whole_milliseconds(facts->duration) : std::nullopt;
  std::uint64_t duration_ms = 0;
  if (measured) {
    duration_ms = *measured;
  } else {
    // Without a measurement the stretches are summed: 0–2000 and 5000–9000 give 6000 ms.
    for (const auto& [start, end] : kept) duration_ms += end - start;
  }
  auto saved = record_quick_export(library, id, std::string(library::kExportsFolderName) + "/" + file_name, kept,
                                   duration_ms, size);
  if (!saved) return saved.error();
  // Built from the project as just saved, so the reply already includes the published file.
  auto entry = library::build_project_entry(library, *std::move(saved));
  if (!entry) return entry.error();
  return QuickRecording{.project = *std::move(entry),
                        .path = library::path_text(output),
                        .file_name = file_name,
                        .size_bytes = size,
                        .duration_ms = duration_ms};
}

}  // namespace vantorix::recording
