#pragma once

#include "platform/media_files.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// What a recording cut off by the end of the process left in its project folder, made playable
// where it can be.
namespace vantorix::library {

inline constexpr std::string_view kCameraRecordingInterrupted =
    "The app closed before the camera recording was saved.";

// A recorded file that plays: its length and picture size.
struct PlayableMedia {
  std::uint64_t duration_ms = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// `screen.mp4` of a recording that was never stopped: a file written in fragments is copied
// into an ordinary one in its place first. Playable when it then has video and a length; none
// when it is missing, empty or does not play (the file is left as it is then).
std::optional<PlayableMedia> recover_screen_recording(platform::MediaFiles& media, const std::filesystem::path& folder);

// The camera layer that a recording left in its partial file: the name of the camera file that
// now holds it (copied into an ordinary file of that name, the partial file removed), or none
// when no partial file holds anything. An unplayable partial file stays where it is and gives
// kCameraRecordingInterrupted as the failure.
struct CameraRecovery {
  std::optional<std::string> file_name;
  std::optional<std::string> failure;
};
CameraRecovery recover_camera_part(platform::MediaFiles& media, const std::filesystem::path& folder);

}  // namespace vantorix::library
