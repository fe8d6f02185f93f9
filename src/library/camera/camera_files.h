#pragma once

#include "common/result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kCameraMp4 = "camera.mp4";
inline constexpr std::string_view kCameraWebm = "camera.webm";
inline constexpr std::string_view kCameraFileNameNotAllowed = "That camera file name is not allowed";
// A camera layer (or any file that arrives over time) grows in "<name>.part" until it is complete.
inline constexpr std::string_view kPartialSuffix = ".part";

// The camera layer streamed by the interface while the screen is recorded grows in a partial file
// beside the recording; these are the file operations on it. Thread-safe: each call works on the
// file system only, and one sender writes a camera layer's pieces one after another.

// The name when it is exactly "camera.mp4" or "camera.webm", else "That camera file name is not allowed".
common::Result<std::string> check_camera_file_name(std::string_view name);

// `<folder>/<name>.part`.
std::filesystem::path partial_file_path(const std::filesystem::path& folder, std::string_view name);

// Writes one piece at its byte offset and returns the new end (offset + size). The file is created
// when missing (0666 less the umask, never through a symbolic link) but not truncated on opening;
// an offset past its end fails with "The camera recording is missing bytes {size} to {offset}"
// and writes nothing; otherwise everything from the offset on is replaced by the piece, so a
// piece sent again replaces its earlier copy and all after it. Other failures are file errors.
common::Result<std::uint64_t> write_camera_chunk_at(const std::filesystem::path& partial_path, std::uint64_t offset,
                                                    std::span<const std::byte> bytes);

}  // namespace vantorix::library
