#include "library/project/recorded_media_recovery.h"

#include "library/camera/camera_files.h"

#include <system_error>

namespace vantorix::library {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kScreenFileName = "screen.mp4";

bool holds_bytes(const fs::path& file) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  return !error && size > 0;
}

std::optional<PlayableMedia> playable(platform::MediaFiles& media, const fs::path& file) {
  auto facts = media.probe(file);
  if (!facts || !facts->has_video) return std::nullopt;
  const auto duration_ms = platform::whole_milliseconds(facts->duration);
  if (!duration_ms) return std::nullopt;
  return PlayableMedia{.duration_ms = *duration_ms, .width = facts->width, .height = facts->height};
}

}  // namespace

std::optional<PlayableMedia> recover_screen_recording(platform::MediaFiles& media, const fs::path& folder) {
  const fs::path file = folder / kScreenFileName;
  if (!holds_bytes(file)) return std::nullopt;
  auto facts = media.probe(file);
  if (!facts) return std::nullopt;
  // A failed copy leaves the fragmented file, which players can still read some of; it is not
  // called ready, but it is not thrown away either.
  if (facts->is_fragmented && !media.remux(file, file, {}, {})) return std::nullopt;
  return playable(media, file);
}

CameraRecovery recover_camera_part(platform::MediaFiles& media, const fs::path& folder) {
  for (const std::string_view name : {kCameraMp4, kCameraWebm}) {
    const fs::path partial = partial_file_path(folder, name);
    if (!holds_bytes(partial)) continue;
    // The camera's recorder streams its file without an index; the copy gets one.
    const fs::path final_file = folder / name;
    if (media.remux(partial, final_file, {}, {})) {
      std::error_code ignored;
      if (playable(media, final_file)) {
        fs::remove(partial, ignored);  // a partial file left beside its copy is never read again
        return {.file_name = std::string(name), .failure = std::nullopt};
      }
      fs::remove(final_file, ignored);  // the copy of a part that does not play is no camera layer
    }
    return {.file_name = std::nullopt, .failure = std::string(kCameraRecordingInterrupted)};
  }
  return {};
}

}  // namespace vantorix::library
