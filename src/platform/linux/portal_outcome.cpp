/*
 * Turns the numbers a portal reports into decisions: a response code or an interface version
 * becomes an error or nothing, and a mask of cursor modes becomes the one to request. The
 * functions keep no state and never call the portal.
 */
#include "platform/linux/portal_outcome.h"

namespace vantorix::platform::linux {

std::optional<PortalError> portal_response_error(std::uint32_t response, std::string_view step) {
  switch (response) {
    case 0:
      return std::nullopt;
    case 1:
      return PortalError{
          PortalFailure::Declined,
          "screen sharing was declined in the desktop's dialog, so Vantorix may not " + std::string(step)};
    // A code of 2 becomes Failed with "(response 2)" in its text. start_display_cast() retries on
    // Failed but not on Declined, so a cancel must keep its own case.
    default:
      return PortalError{PortalFailure::Failed, "the desktop's screen-sharing portal could not " + std::string(step) +
                                                    " (response " + std::to_string(response) + ")"};
  }
}

std::optional<PortalError> screen_cast_version_error(std::uint32_t version) {
  if (version >= kLeastScreenCastVersion) return std::nullopt;
  return PortalError{PortalFailure::Unavailable, "the desktop's screen-sharing portal is too old (ScreenCast version " +
                                                     std::to_string(version) + ", at least " +
                                                     std::to_string(kLeastScreenCastVersion) + " is needed)"};
}

std::uint32_t chosen_cursor_mode(std::uint32_t available_modes, bool shows_cursor) {
  if ((available_modes & kCursorMetadata) != 0) return kCursorMetadata;
  const std::uint32_t wished = shows_cursor ? kCursorEmbedded : kCursorHidden;
  if ((available_modes & wished) != 0) return wished;
  const std::uint32_t other = shows_cursor ? kCursorHidden : kCursorEmbedded;
  // A mask of 1 with a wanted cursor ends here as 1, so the cursor is left out.
  return available_modes & other;
}

}  // namespace vantorix::platform::linux
