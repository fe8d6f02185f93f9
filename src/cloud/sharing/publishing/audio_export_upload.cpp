/*
 * Exports the kept sound of a recording to a temporary file, uploads it and removes the file.
 * upload_published_audio picks the inputs out of a project and hands them to upload_audio_export,
 * which converts and then stores. The inner function returns its errors; the outer one notes them
 * as a skipped step and returns none, so its caller goes on without audio.
 */
#include "cloud/sharing/publishing/audio_export_upload.h"

#include "cloud/sharing/skipped_step.h"
#include "cloud/sharing/storage/storage_upload.h"
#include "cloud/sharing/storage/upload_progress.h"
#include "common/remove_quietly.h"
#include "library/project/record_file.h"

#include <utility>

namespace vantorix::cloud {
namespace {

constexpr std::string_view kAudioUploadName = "audio.m4a";
constexpr std::string_view kAudioContentType = "audio/mp4";
constexpr std::string_view kAudioStage = "audio";

// Removes the export when it goes out of scope, on every path.
class ExportedAudio {
 public:
  // Takes only the path, so the guard can exist before the file does. Copy and move are deleted
  // because a second owner would remove the file when the first of the two ended.
  explicit ExportedAudio(std::filesystem::path file) : file_(std::move(file)) {}
  ExportedAudio(const ExportedAudio&) = delete;
  ExportedAudio& operator=(const ExportedAudio&) = delete;
  ExportedAudio(ExportedAudio&&) = delete;
  ExportedAudio& operator=(ExportedAudio&&) = delete;
  // A file that cannot be removed is only a leftover: the next export replaces it.
  ~ExportedAudio() { common::remove_quietly(file_); }

 private:
  std::filesystem::path file_;
};

}  // namespace

common::Result<std::optional<std::string>> upload_audio_export(const Cloud& cloud,
                                                               platform::AudioConversion& conversion,
                                                               const AudioExportUpload& upload) {
  // Declared before the export so that a partly written file is removed too when the conversion
  // fails. The upload has returned by the time the guard ends, so the file is there while it is
  // being sent.
  const ExportedAudio removed_at_end(upload.output);
  std::vector<platform::AudioRange> ranges;
  ranges.reserve(upload.kept.size());
  for (const library::SourceRange& range : upload.kept) ranges.push_back({range.start_ms, range.end_ms});
  auto exported = conversion.export_audio(upload.recording, ranges, upload.output);
  if (!exported) return exported.error();
  // The conversion has three outcomes: an error, false for no sound to send, and true for a
  // written file. False is a success with an empty id, and nothing is uploaded.
  if (!*exported) return std::optional<std::string>{};
  auto storage_id =
      upload_to_storage_for_video(cloud,
                                  {upload.progress_key, upload.output, std::string(kAudioUploadName),
                                   std::string(kAudioContentType), std::string(kAudioStage), upload.scope},
                                  upload.video_id);
  if (!storage_id) return storage_id.error();
  return std::optional<std::string>(std::move(*storage_id));
}

std::optional<std::string> upload_published_audio(const Cloud& cloud, platform::AudioConversion& conversion,
                                                  const library::Project& project, const std::filesystem::path& folder,
                                                  const TenantScope& scope, const std::optional<std::string>& video_id,
                                                  std::string_view skipped_as) {
  const auto& ranges = project.published->audio_ranges;
  // Unknown ranges and an empty list both stop here, before the stage is announced, so a project
  // with nothing to export reports no audio stage.
  if (!project.files.screen || !ranges || ranges->empty()) return std::nullopt;
  auto screen = library::record_file_path(folder, *project.files.screen);
  if (!screen) {
    note_skipped_step(skipped_as, screen.error());
    return std::nullopt;
  }
  emit_upload_stage(cloud.shell(), project.id, kAudioStage);
  auto uploaded = upload_audio_export(
      cloud, conversion, {*screen, folder / kTranscriptAudioFileName, *ranges, project.id, scope, video_id});
  if (!uploaded) {
    note_skipped_step(skipped_as, uploaded.error());
    return std::nullopt;
  }
  // May itself be none, when the export found no sound; that case is not noted as a skipped step.
  return std::move(*uploaded);
}

}  // namespace vantorix::cloud
