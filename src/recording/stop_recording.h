#pragma once

#include "common/guarded.h"
#include "common/result.h"
#include "library/project/library.h"
#include "library/project/project_entry.h"
#include "recording/capture_services.h"
#include "recording/recorder.h"

#include <string_view>

// Ending a recording: its project becomes ready with the file's length, its pauses and logs, or
// failed with the reason; or the whole project goes.
namespace vantorix::recording {

// Where a discarded project's folder goes before it is deleted: a name that neither the library
// listing nor the start-up repair reads, so a folder that cannot be deleted never comes back.
inline constexpr std::string_view kDiscardedFolderPrefix = ".discarded-";

// `stop_recording`: takes the recording out of the recorder (idle from then on), stops it and
// saves the project: "ready" with its length, size, pauses and the logs written, or "failed" with
// the stop's sentence, which is also the error returned. Only those fields change. Errors before
// the project is touched: "Recorder is unavailable", "Nothing is recording", "Unknown project";
// after: the stop's sentence, or the store's.
// Blocks on the capture and the disk: run it on the blocking pool. The recorder's lock is held only
// to take the session out, never with the library's.
common::Result<library::ProjectEntry> stop_recording(common::Guarded<Recorder>& recorder,
                                                     const library::Library& library,
                                                     const CaptureServices& services);

// `discard_recording`: takes the recording out, stops it and deletes its project folder, first
// moving it out of the library's sight. Errors only before it holds the recording ("Recorder is
// unavailable", "Nothing is recording", "Unknown project"); after that it always succeeds.
// Blocks as stop_recording does.
common::Result<void> discard_recording(common::Guarded<Recorder>& recorder, const library::Library& library,
                                       const CaptureServices& services);

}  // namespace vantorix::recording
