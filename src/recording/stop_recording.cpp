/*
 * Ends the running recording in one of two ways: by saving its outcome into the project, or by
 * deleting the project folder. Both paths take the session out of the shared recorder, look up the
 * project folder and then run the same stream stop. Because the session is taken first, a second
 * stop or discard that arrives meanwhile finds nothing recording.
 */
#include "recording/stop_recording.h"

#include "library/project/project.h"
#include "library/project/project_store.h"
#include "recording/cursor_log.h"
#include "recording/key_log.h"
#include "recording/pause_resume.h"
#include "recording/stream_recording.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace vantorix::recording {

namespace {

namespace fs = std::filesystem;
using common::AppError;

// The running session, taken out of the recorder, which is idle from now on.
common::Result<RecordingSession> take_session(common::Guarded<Recorder>& recorder) {
  auto state = recorder.lock();
  if (state.is_poisoned()) return AppError::message(std::string(kRecorderUnavailable));
  if (!state->session) return AppError::message(std::string(kNothingIsRecording));
  // Moving the value out leaves the optional engaged with a hollow session, so the reset below is
  // what makes the next caller see no recording.
  RecordingSession session = std::move(*state->session);
  state->session.reset();
  return session;
}

void apply_stop(library::Project& project, const common::Result<StoppedRecording>& stopped) {
  if (!stopped) {
    project.status = std::string(library::kStatusFailed);
    project.failure = stopped.error().display();
    return;
  }
  project.status = std::string(library::kStatusReady);
  project.duration_ms = stopped->duration_ms;
  project.width = stopped->width;
  project.height = stopped->height;
  project.files.screen = std::string(kScreenFileName);
  project.files.cursor = std::string(kCursorFileName);
  if (stopped->keys_written) {
    project.files.keys = std::string(kKeysFileName);
  } else {
    // Cleared rather than left alone, so the project does not name a key log that this stop did
    // not write.
    project.files.keys.reset();
  }
  project.paused_ranges.clear();
  for (const auto& [start, end] : stopped->paused_ranges_ms) project.paused_ranges.push_back({start, end});
}

}  // namespace

common::Result<library::ProjectEntry> stop_recording(common::Guarded<Recorder>& recorder,
                                                     const library::Library& library,
                                                     const CaptureServices& services) {
  auto session = take_session(recorder);
  if (!session) return session.error();
  // Copied now, because the session is moved into the stop before the id is needed again.
  const std::string id = session->project_id;
  auto folder = library::project_dir_for_id(library, id);
  if (!folder) return folder.error();  // the session is released without a stop

  const auto stopped = stop_stream_recording(services, std::move(*session), *folder);
  // Runs for a failed stop too, which is how the failure reaches the project.
  auto saved = library::change_project(library, id, [&stopped](library::Project& project, const fs::path&) {
    apply_stop(project, stopped);
    return common::Result<void>();
  });
  // A store error wins over the stop's own error when both occur.
  if (!saved) return saved.error();
  if (!stopped) return stopped.error();
  return library::build_project_entry(library, *std::move(saved));
}

common::Result<void> discard_recording(common::Guarded<Recorder>& recorder, const library::Library& library,
                                       const CaptureServices& services) {
  auto session = take_session(recorder);
  if (!session) return session.error();
  auto folder = library::project_dir_for_id(library, session->project_id);
  if (!folder) return folder.error();

  // Whatever the stop says, the recording goes.
  (void)stop_stream_recording(services, std::move(*session), *folder);
  // A sibling name keeps the move inside one directory: a folder `a1` becomes `.discarded-a1`.
  const fs::path hidden = folder->parent_path() / (std::string(kDiscardedFolderPrefix) + folder->filename().string());
  std::error_code error;
  fs::rename(*folder, hidden, error);
  // Separate from `error`, which must survive to tell the last removal which of the two paths
  // holds the folder.
  std::error_code ignored;
  // Without its record first, what a failed removal leaves behind is never listed again.
  if (error) fs::remove(*folder / library::kProjectFileName, ignored);
  // A folder that cannot be removed is only taking room: the reply is the same either way.
  fs::remove_all(error ? *folder : hidden, ignored);
  return {};
}

}  // namespace vantorix::recording
