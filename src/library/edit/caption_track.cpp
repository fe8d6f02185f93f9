/*
 * Reads, replaces and removes the caption file in a project's folder. Both directions apply the
 * same outline check, so a track that was saved also passes when it is read back.
 */
#include "library/edit/caption_track.h"

#include "common/atomic_file.h"
#include "common/json/json.h"
#include "common/whole_file.h"
#include "library/project/project_store.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace vantorix::library {

namespace fs = std::filesystem;
namespace json = common::json;
using common::AppError;
using common::Result;

namespace {

// The limit is inclusive: 2000 cues pass, 2001 do not.
bool has_track_outline(const json::Value& track) {
  const json::Value* cues = track.find("cues");
  return cues != nullptr && cues->is_array() && cues->as_array().size() <= kMaxCaptionCues;
}

}  // namespace

Result<json::Value> get_caption_track(const Library& library, std::string_view id) {
  auto folder = project_dir_for_id(library, id);
  if (!folder) return folder.error();
  const fs::path path = *folder / kCaptionFileName;
  std::error_code error;
  // Only a file that is not there gives null at this point; other trouble with the path is left to
  // the read below, which reports it.
  if (fs::status(path, error).type() == fs::file_type::not_found) return json::Value();
  auto text = common::read_whole_file(path);
  if (!text) return text.error();
  auto track = json::parse(*text);
  if (!track || !has_track_outline(*track)) return json::Value();
  return *std::move(track);
}

Result<void> save_caption_track(const Library& library, std::string_view id, const std::optional<json::Value>& track) {
  const LibraryLock lock = library.lock();
  // Read only to prove that the project exists; its content is not used.
  if (auto project = read_project_file(library, id); !project) return project.error();
  auto folder = project_dir_for_id(library, id);
  if (!folder) return folder.error();
  const fs::path path = *folder / kCaptionFileName;
  // No value and a JSON null both mean removal.
  if (!track || track->is_null()) {
    // A file that was never there is no failure; one that stays is, or the track would return.
    std::error_code error;
    fs::remove(path, error);
    if (error) return AppError::file(error);
    return {};
  }
  if (!has_track_outline(*track)) return AppError::message(std::string(kUnreadableCaptionTrack));
  const std::string bytes = json::to_compact(*track);
  // Measured on the compact text that is written, so whitespace in the sender's JSON does not
  // count.
  if (bytes.size() > kMaxCaptionTrackBytes) return AppError::message(std::string(kCaptionTrackTooLarge));
  return common::write_file_atomic(path, bytes);
}

}  // namespace vantorix::library
