#pragma once

#include "common/guarded.h"
#include "common/result.h"
#include "recording/capture_services.h"
#include "recording/recorder.h"

#include <chrono>
#include <string_view>

// Pausing hides the screen's content while the file goes on being written; resuming shows it
// again. The paused stretches are cut out later.
namespace vantorix::recording {

inline constexpr std::string_view kNothingIsRecording = "Nothing is recording";
// The longest a pause or resume waits for the capture to show the new content. Both hold the
// recorder's lock meanwhile, so a capture that stopped answering must not hold every other
// recorder command with it.
inline constexpr std::chrono::seconds kFilterChangeTimeout{5};

// `pause_recording`: the stream shows the recorded display without any application, and a pause
// opens at the instant the first such frame was taken; the key log stops logging. Pausing while
// paused changes nothing. Errors: "Recorder is unavailable", "Nothing is recording", the content
// query's sentence, "Could not pause: {}" (nothing changed then).
// Blocks on the capture: run it on the blocking pool. Holds the recorder's lock throughout.
common::Result<RecordingState> pause_recording(common::Guarded<Recorder>& recorder, const CaptureServices& services);

// `resume_recording`: the stream shows what it recorded before, and the open pause ends at the
// instant the first such frame was taken; the key log logs again. Resuming while recording
// changes nothing. Errors: "Recorder is unavailable", "Nothing is recording", "Could not resume:
// {}" (the pause stays open then). Blocks as pause_recording does.
common::Result<RecordingState> resume_recording(common::Guarded<Recorder>& recorder);

}  // namespace vantorix::recording
