#pragma once

#include "common/guarded.h"
#include "common/result.h"
#include "library/project/library.h"
#include "library/project/project_entry.h"
#include "recording/capture_services.h"
#include "recording/recorder.h"
#include "recording/start_options.h"
#include "settings/keystroke_settings.h"

#include <optional>

#include <string_view>

namespace vantorix::recording {

inline constexpr std::string_view kRecordingAlreadyRunning = "A recording is already running";
inline constexpr std::string_view kDefaultRecordingTitle = "Screen recording";

// `start_recording`: a new project with status "recording" whose folder gets `screen.mp4` from a
// running stream, with the cursor log beside it and the key log when `keys` asks for one (the
// caller passes none without input-monitoring access); the session goes into the recorder. Errors are
// the user's sentences: "A recording is already running" (nothing created), the project store's,
// the stream's (its project folder removed again), "Recorder is unavailable".
// Blocks while the stream starts: run it on the blocking pool. Takes the recorder's lock only for
// the busy check and for storing the session, never together with the library's.
common::Result<library::ProjectEntry> start_recording(common::Guarded<Recorder>& recorder,
                                                      const library::Library& library,
                                                      const CaptureServices& services, StartOptions options,
                                                      const std::optional<settings::KeystrokeSettings>& keys);

}  // namespace vantorix::recording
