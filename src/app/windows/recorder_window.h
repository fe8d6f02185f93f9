#pragma once

#include "app/windows/window_operations.h"
#include "common/result.h"

#include <optional>
#include <string_view>

namespace vantorix::app {

class Application;

inline constexpr std::string_view kRecorderShownEvent = "recorder-shown";
inline constexpr std::string_view kRecorderBarMissing = "The recorder bar is missing";
inline constexpr std::string_view kCouldNotOpenRecorderBar = "Could not open the recorder bar: ";

// The recorder bar: a small floating window that stays where the user last left it on each
// display. Positions are remembered per display in the capture preferences; a drag writes the
// file once it has rested for half a second.
// Main thread only, as every window operation.

// Creates the bar when there is none: undecorated, transparent, floating, on every workspace,
// placed where it was last left on the display in use. Fails with "Could not open the recorder
// bar: {}" when the window cannot be built.
common::Result<void> create_recorder_window(Application& app);

// Creates the bar when needed, places it unless it is already on screen, shows and focuses it,
// and sends "recorder-shown" {mode} to every window.
common::Result<void> show_recorder_window(Application& app, std::optional<std::string_view> mode);

// The tray's and the shortcuts' way to the bar: `mode` counts only when it is exactly one of
// "record", "screenshot", "video", "studio", "quick", "gif"; the library window is hidden after.
common::Result<void> open_recorder_bar(Application& app, std::optional<std::string_view> mode);

// Whether the bar is on screen; none when there is no bar.
std::optional<bool> is_recorder_visible(Application& app);

// Moves the bar to its remembered place on the display in use; does nothing when the display
// or the bar's frame is unknown.
void place_recorder_bar(Application& app);

// Gives the bar the inner size `width` × `height` points, keeping its bottom-centre point where
// it is. Fails with "The recorder bar is missing" or the window's own error.
common::Result<void> resize_recorder_bar(Application& app, double width, double height);

// Remembers where the bar rests after the desktop moved it: relative to the nearest display,
// only while it is visible and only when the place changed.
void remember_recorder_bar_position(Application& app);

}  // namespace vantorix::app
