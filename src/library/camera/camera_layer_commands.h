#pragma once

#include "common/result.h"
#include "library/export/raw_body_request.h"
#include "library/project/library.h"
#include "library/project/project_entry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kOffsetHeader = "x-offset";
inline constexpr std::string_view kInvalidOffset = "Invalid x-offset";

// The commands with which the camera preview streams the camera layer into a recording's project
// and the recorder bar ends it. Short: the dispatcher runs them on the main thread.

// One piece of the camera layer as the shell hands it over.
struct CameraChunkRequest {
  // The shell's reader of a required header: its value, or "Missing <name>".
  std::function<common::Result<std::string>(std::string_view name)> required_header;
  // The body when it arrived as raw bytes; none when the interface sent JSON.
  std::optional<std::string_view> bytes;
};

// Checks, in this order, x-project-id, x-file-name (a camera file name), x-offset (decimal, an
// optional leading "+", within 64 bits: else "Invalid x-offset") and the raw body ("Expected file
// bytes"), then that the project exists (without the lock), and writes the piece at its offset
// into the partial camera file. Replies with the new end of the file.
common::Result<std::uint64_t> append_camera_chunk(const Library& library, const CameraChunkRequest& request);

// Makes the partial file the camera layer once it holds exactly `size` bytes (finish_camera_file).
common::Result<ProjectEntry> finish_camera_layer(const Library& library, std::string_view id, std::string_view name,
                                                 std::uint64_t size);

// Gives the camera layer up: no camera file, mode "screen" for a "screen_camera" project, no
// stored edit state (the editor makes a fresh one without the camera), `cameraError` the reason's
// first 500 characters (removed without a reason), and both partial camera files deleted. Final
// camera files stay.
common::Result<ProjectEntry> drop_camera_layer(const Library& library, std::string_view id,
                                               const std::optional<std::string>& reason);

}  // namespace vantorix::library
