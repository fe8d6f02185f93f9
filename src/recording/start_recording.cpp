#include "recording/start_recording.h"

#include "common/white_space.h"
#include "library/project/project.h"
#include "library/project/project_store.h"
#include "recording/stream_recording.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace vantorix::recording {

namespace {

using common::AppError;

// The given title unchanged, unless nothing but white space is left of it.
std::string recording_title(const std::optional<std::string>& title) {
  if (!title || common::trim_white_space(*title).empty()) return std::string(kDefaultRecordingTitle);
  return *title;
}

// A start that did not become a recording leaves nothing behind; a folder that cannot be removed
// is settled by the start-up repair as an interrupted recording.
void remove_project_folder(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace

common::Result<library::ProjectEntry> start_recording(common::Guarded<Recorder>& recorder,
                                                      const library::Library& library,
                                                      const CaptureServices& services, StartOptions options,
                                                      const std::optional<settings::KeystrokeSettings>& keys) {
  {
    auto state = recorder.lock();
    if (state.is_poisoned() || state->session) return AppError::message(std::string(kRecordingAlreadyRunning));
  }

  if (options.quick) options.camera = false;
  const std::string_view mode = options.camera ? library::kModeScreenCamera : library::kModeScreen;
  auto project = library::create_project(library, mode, recording_title(options.title), library::kStatusRecording);
  if (!project) return project.error();

  if (options.click_highlights == false || options.quick) {
    auto stored = library::change_project(library, project->id, [](library::Project& p, const std::filesystem::path&) {
      p.click_highlights = false;
      return common::Result<void>();
    });
    if (!stored) return stored.error();
    project = std::move(stored);
  }

  auto folder = library::project_dir_for_id(library, project->id);
  if (!folder) return folder.error();

  auto session = start_stream_recording(services, project->id, *folder, options, keys);
  if (!session) {
    remove_project_folder(*folder);
    return session.error();
  }

  enum class Stored { Yes, RecorderUnavailable, OtherRecordingFirst };
  Stored stored = Stored::Yes;
  {
    auto state = recorder.lock();
    if (state.is_poisoned()) {
      stored = Stored::RecorderUnavailable;
    } else if (state->session) {
      // Another start passed the busy check while this stream started; the first to get here
      // keeps the recorder.
      stored = Stored::OtherRecordingFirst;
    } else {
      state->session = std::move(*session);
    }
  }
  // A session that was not stored is released after the lock: that waits for its threads.
  switch (stored) {
    case Stored::Yes: return library::build_project_entry(library, *std::move(project));
    case Stored::RecorderUnavailable: return AppError::message(std::string(kRecorderUnavailable));
    case Stored::OtherRecordingFirst: break;
  }
  { RecordingSession refused = std::move(*session); }
  remove_project_folder(*folder);
  return AppError::message(std::string(kRecordingAlreadyRunning));
}

}  // namespace vantorix::recording
