#pragma once

#include <string>
#include <string_view>

// The sentences a failed call of a sync gives the person when the backend's own text says more
// to a developer than to them. Thread-safe: pure.
namespace vantorix::cloud {

inline constexpr std::string_view kSiteTakesNoUpdates =
    "This Vantorix site can't take updates from the desktop app yet. Use Share to upload it as a new video.";
inline constexpr std::string_view kSyncVideoGone =
    "That Vantorix video is gone, or you can't change it from this account. Use Share to upload it as a new video.";

// A backend without the sync functions ("Could not find public function"), a video that is gone
// or out of reach ("Video not found", "Not authorized"): its sentence; any other text unchanged.
// Matched byte for byte, case-sensitive, anywhere in the text.
std::string describe_sync_error(std::string_view text);

}  // namespace vantorix::cloud
