#pragma once

#include "common/result.h"
#include "screenshots/saved_screenshot.h"
#include "screenshots/stack/capture_stack.h"
#include "screenshots/stack/stack_desktop.h"
#include "settings/capture.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantorix::screenshots {

// A new random version-4 UUID, lower case and hyphenated: the id of a card.
std::string new_capture_id();

// Puts the capture first among the recent captures (saved at once) and last on the stack,
// evicting the oldest unpinned card past four, shows the stack window on the capture's display
// and tells the windows: "capture-stack-changed" to the stack window, then
// "recent-captures-changed" to all. A screenshot's share link is taken from its share record.
// Errors: "The preview stack is unavailable" (nothing changes), "Could not show the capture: {}"
// (the lists and the file keep the capture; no event is sent).
// Thread-safe. Off the main thread the window work is posted to it, in the order of the pushes,
// and waited for (at most 30 s) only once the stack's lock is released, so a stack command running on the main
// thread meanwhile never waits on this push.
common::Result<void> push_capture_card(CaptureStack& stack, StackDesktop& desktop, settings::Capture capture);

// The card of a screenshot just saved: its file name without ".png" as the title, the time now,
// and the display it came from.
common::Result<void> add_screenshot_capture_card(CaptureStack& stack, StackDesktop& desktop,
                                                 const SavedScreenshot& screenshot,
                                                 std::optional<std::uint32_t> display_id);

}  // namespace vantorix::screenshots
