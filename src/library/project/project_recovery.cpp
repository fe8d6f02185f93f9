/*
 * Settles unfinished work in two passes over a single listing of the library. The first marks
 * interrupted imports and pending transcripts as failed; the second tries to save the media of
 * projects still marked as recording. The listing mostly serves to choose projects, while the
 * changes are made to the record that the store hands to each change. One project can go through
 * both passes: a recording with a pending transcript first gets the transcript error, then its
 * media repair.
 */
#include "library/project/project_recovery.h"

#include "library/project/project_listing.h"
#include "library/project/project_store.h"
#include "library/project/recorded_media_recovery.h"

#include <string>
#include <system_error>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using common::Result;

constexpr std::string_view kScreenFileName = "screen.mp4";

// The optional is tested first, so a project without a transcript counts as not pending.
bool has_pending_transcript(const Project& project) {
  return project.transcript && project.transcript->status == kTranscriptPending;
}

// A repair that fails is skipped: start-up goes on, and the project is shown as it stands.
void repair(const Library& library, std::string_view id, const ProjectChange& change) {
  (void)change_project(library, id, change);
}

}  // namespace

void recover_interrupted_projects(const Library& library, platform::MediaFiles& media) {
  auto listed = list_library_projects(library.root());
  if (!listed) return;
  for (const Project& project : *listed) {
    const bool was_importing = project.status == kStatusImporting;
    if (!was_importing && !has_pending_transcript(project)) continue;
    repair(library, project.id, [was_importing](Project& fresh, const fs::path&) -> Result<void> {
      if (was_importing) {
        fresh.status = kStatusFailed;
        fresh.failure = std::string(kImportInterrupted);
      }
      // Tested again on the record being changed, since the listed copy may differ from it. The
      // test also guarantees that there is a transcript to write to.
      if (has_pending_transcript(fresh)) {
        fresh.transcript->status = kTranscriptError;
        fresh.transcript->error = std::string(kTranscriptionInterrupted);
      }
      return {};
    });
  }
  for (const Project& project : *listed) {
    // This is the status from the listing, so a project whose import was failed above still reads
    // as importing here and is passed over.
    if (project.status != kStatusRecording) continue;
    auto folder = project_dir_for_id(library, project.id);
    if (!folder) continue;
    // The files are put right before the record is changed, outside the library's lock.
    const std::optional<PlayableMedia> screen = recover_screen_recording(media, *folder);
    CameraRecovery camera;
    // The camera is tried only when the screen plays, the mode has a camera layer and no camera
    // file is recorded yet. Otherwise `camera` keeps its default state.
    if (screen && project.mode == kModeScreenCamera && !project.files.camera) {
      camera = recover_camera_part(media, *folder);
    }
    repair(library, project.id, [&screen, &camera](Project& fresh, const fs::path&) -> Result<void> {
      // Returns before the length, size and camera fields are touched, so they stay as stored.
      if (!screen) {
        fresh.status = kStatusFailed;
        fresh.failure = std::string(kRecordingInterrupted);
        return {};
      }
      fresh.status = kStatusReady;
      fresh.files.screen = std::string(kScreenFileName);
      fresh.duration_ms = screen->duration_ms;
      fresh.width = screen->width;
      fresh.height = screen->height;
      // A recovered file also clears an earlier camera error. With neither a file name nor a
      // failure, the mode, camera file and error stay as they were.
      if (camera.file_name) {
        fresh.files.camera = camera.file_name;
        fresh.camera_error.reset();
      } else if (camera.failure) {
        // As when the camera gave up during the recording: the project goes on without the layer.
        fresh.mode = std::string(kModeScreen);
        fresh.camera_error = camera.failure;
      }
      return {};
    });
  }
}

}  // namespace vantorix::library
