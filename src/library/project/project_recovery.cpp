#include "library/project/project_recovery.h"

#include "library/project/project_listing.h"
#include "library/project/project_store.h"

#include <string>
#include <system_error>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using common::Result;

constexpr std::string_view kScreenFileName = "screen.mp4";

bool has_pending_transcript(const Project& project) {
  return project.transcript && project.transcript->status == kTranscriptPending;
}

bool has_screen_recording(const fs::path& folder) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(folder / kScreenFileName, error);
  return !error && size > 0;
}

// A repair that fails is skipped: start-up goes on, and the project is shown as it stands.
void repair(const Library& library, std::string_view id, const ProjectChange& change) {
  (void)change_project(library, id, change);
}

}  // namespace

void recover_interrupted_projects(const Library& library) {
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
      if (has_pending_transcript(fresh)) {
        fresh.transcript->status = kTranscriptError;
        fresh.transcript->error = std::string(kTranscriptionInterrupted);
      }
      return {};
    });
  }
  for (const Project& project : *listed) {
    if (project.status != kStatusRecording) continue;
    repair(library, project.id, [](Project& fresh, const fs::path& folder) -> Result<void> {
      if (has_screen_recording(folder)) {
        fresh.status = kStatusReady;
        fresh.files.screen = std::string(kScreenFileName);
      } else {
        fresh.status = kStatusFailed;
        fresh.failure = std::string(kRecordingInterrupted);
      }
      return {};
    });
  }
}

}  // namespace vantorix::library
