#pragma once

#include "common/result.h"
#include "library/project/library.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"

#include <optional>
#include <string>
#include <string_view>

// Handing a recorded file (a quick recording's MP4, a GIF) to the user: on the clipboard, or as
// a copy where they choose.
namespace vantorix::recording {

// The save panel's type label for a file's extension (exact case): "GIF image", "MPEG-4 video",
// else "File".
std::string_view save_panel_filter_label(std::string_view extension);

// The name the save panel proposes: the suggested title made a file name with the source's
// extension, or the source's own name.
std::string proposed_file_name(const std::filesystem::path& source, const std::optional<std::string>& suggested);

// `copy_file`: the recording file on the clipboard as a file. Errors: those of
// check_recording_path (before the clipboard is touched), "Could not copy the file: {}".
// Blocks on the desktop: run it on the blocking pool.
common::Result<void> copy_recorded_file(const library::Library& library, platform::Clipboard& clipboard,
                                        std::string_view path);

// `save_file_as`: a copy of the recording file where the user chooses in a save panel that starts
// in their desktop folder; the chosen path, or none when they cancel (nothing is written).
// Errors: those of check_recording_path (before any panel), the panel's, "Unusable location: {}",
// a File error of the copy. Blocks until the user answers: run it on the blocking pool.
common::Result<std::optional<std::string>> save_recorded_file_as(const library::Library& library,
                                                                 platform::Dialogs& dialogs, std::string_view path,
                                                                 const std::optional<std::string>& suggested);

}  // namespace vantorix::recording
