#pragma once

#include "common/result.h"
#include "library/project/library.h"
#include "screenshots/stack/capture_stack.h"
#include "screenshots/stack/stack_desktop.h"
#include "settings/capture.h"
#include "settings/capture_stack_changed.h"
#include "settings/stack_settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The commands through which the stack window and the recorder read and change the capture
// stack. Each fails with "The preview stack is unavailable" when the stack's lock is poisoned.
// Main thread only (they place and destroy the stack window there).
namespace vantorix::screenshots {

inline constexpr std::string_view kStackHeightNotANumber = "The stack height must be a number";
inline constexpr std::string_view kCardClosed = "That card is closed";
inline constexpr std::string_view kCaptureNoLongerAvailable = "That capture is no longer available";
inline constexpr std::string_view kRecordingHasNoVideo = "The recording has no video";

common::Result<settings::CaptureStackChanged> capture_stack_view(CaptureStack& stack);

// Keeps the content height the window measured and places the window again, unless it differs by
// less than half a point from the kept one.
common::Result<void> set_capture_stack_size(CaptureStack& stack, StackDesktop& desktop, double height);

// Stores the flag (in `capture-stack-state.json` when it changed), places the window and sends
// the view, also when nothing changed.
common::Result<settings::CaptureStackChanged> set_capture_stack_collapsed(CaptureStack& stack, StackDesktop& desktop,
                                                                          bool is_collapsed);

// Takes the card off the stack; the last card's going destroys the window and forgets its height.
common::Result<void> close_capture_card(CaptureStack& stack, StackDesktop& desktop, std::string_view id);

common::Result<void> pin_capture_card(CaptureStack& stack, StackDesktop& desktop, std::string_view id, bool is_pinned);

// The stack window made the GIF of a gif card (its path, checked to be a file in the library) or
// gave up (none: the card becomes a video card on its MP4).
common::Result<void> capture_gif_ready(CaptureStack& stack, StackDesktop& desktop, const library::Library& library,
                                       std::string_view id, const std::optional<std::string>& path);

common::Result<settings::StackSettings> capture_stack_settings(CaptureStack& stack);

// Stores the settings (auto-dismiss held to 600 seconds) in `capture-stack.json`, places the
// window and sends the view when there is a window; answers what was stored.
common::Result<settings::StackSettings> save_capture_stack_settings(CaptureStack& stack, StackDesktop& desktop,
                                                                    settings::StackSettings settings);

// The recent captures whose files still exist, newest first; none when the stack is unusable.
// The stored list is not changed. Thread-safe.
std::vector<settings::Capture> recent_captures_on_disk(CaptureStack& stack);

// Puts a recent capture whose file still exists back on the stack, on the display under the
// pointer. Errors: "That capture is no longer available", those of push_capture_card.
common::Result<void> reopen_capture_card(CaptureStack& stack, StackDesktop& desktop, std::string_view id);

// The card of a project's recording file: kind "gif" when `kind` is exactly "gif", else "video".
common::Result<void> show_recording_card(CaptureStack& stack, StackDesktop& desktop, const library::Library& library,
                                         std::string_view project_id, std::string_view path, std::string_view kind);

// The card of a studio recording just stopped. Errors: "The recording has no video", the
// project's, the path check's and the push's.
common::Result<void> show_project_card(CaptureStack& stack, StackDesktop& desktop, const library::Library& library,
                                       std::string_view project_id);

// The card of a project's recording; the project's errors unchanged.
common::Result<settings::Capture> project_capture_card(const library::Library& library, std::string_view project_id,
                                                       std::string path, settings::CaptureKind kind);

}  // namespace vantorix::screenshots
