#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

namespace vantorix::platform::linux {

// The length of a media file as its container states it (or FFmpeg estimates it from the
// streams); none when FFmpeg cannot open or read the file.
std::optional<std::chrono::duration<double>> probe_media_duration(const std::filesystem::path& file);

}  // namespace vantorix::platform::linux
