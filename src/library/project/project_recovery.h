#pragma once

#include "library/project/library.h"
#include "platform/media_files.h"

#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kImportInterrupted =
    "Vantorix closed before this import finished. Import the video again.";
inline constexpr std::string_view kTranscriptionInterrupted = "Vantorix closed before transcription finished.";
inline constexpr std::string_view kRecordingInterrupted = "The app closed before this recording was saved.";

// Repairs the projects that the last run left in the middle of an operation, once at start-up
// before any command is served: an import becomes failed, a pending transcript an error, and a
// recording ready when its `screen.mp4` plays with a length (made an ordinary MP4 first when it
// was written in fragments), else failed; a camera layer it left in its partial file becomes its
// camera file the same way, or is given up with a sentence. Each repair is its own
// read-modify-write, with the file work done before it; a project that cannot be read or saved
// is skipped, and a library that cannot be listed is left alone. Never fails.
void recover_interrupted_projects(const Library& library, platform::MediaFiles& media);

}  // namespace vantorix::library
