#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::platform::linux {

// Why the desktop portal gave no screen to capture.
enum class PortalFailure {
  Unavailable,  // no session bus, no ScreenCast portal, or one too old to stream
  Declined,     // the person cancelled the portal's dialog
  Failed,       // the portal answered with an error
};

struct PortalError {
  PortalFailure failure = PortalFailure::Failed;
  std::string description{};

  friend bool operator==(const PortalError&, const PortalError&) = default;
};

// The outcome of a portal request's Response signal: 0 is success, 1 the person's cancel, and
// anything else the portal's own failure. `step` names the request ("start the screen sharing").
std::optional<PortalError> portal_response_error(std::uint32_t response, std::string_view step);

// The ScreenCast interface's version: cursor modes need 2, a restore token 4.
inline constexpr std::uint32_t kLeastScreenCastVersion = 2;
inline constexpr std::uint32_t kPersistentScreenCastVersion = 4;
std::optional<PortalError> screen_cast_version_error(std::uint32_t version);

// The ScreenCast cursor modes (a bit mask in AvailableCursorModes).
inline constexpr std::uint32_t kCursorHidden = 1;
inline constexpr std::uint32_t kCursorEmbedded = 2;
inline constexpr std::uint32_t kCursorMetadata = 4;

// The cursor mode to ask for: the cursor as metadata wherever offered, so that its position is
// known (and its picture drawn in by us when it is to be shown); otherwise drawn in by the
// compositor when it is to be shown, or left out. Zero when the portal offers none of them.
std::uint32_t chosen_cursor_mode(std::uint32_t available_modes, bool shows_cursor);

}  // namespace vantorix::platform::linux
