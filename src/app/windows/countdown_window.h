#pragma once

#include "common/result.h"
#include "settings/capture_source.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantorix::app {

class Application;

inline constexpr std::string_view kCountdownWindow = "countdown";
inline constexpr std::string_view kCouldNotShowCountdown = "Could not show the countdown: ";

// The self-timer's number over what is about to be captured: a click-through floating window
// that never takes the focus. Each countdown gets a new window, which goes when it ends.
// Main thread only.

// Replaces any countdown window with one centred on the source's display or area (the display in
// use for a window or no source), starting at `seconds`. Fails with "Could not show the
// countdown: {}" when the window cannot be built.
common::Result<void> show_countdown(Application& app, const std::optional<settings::CaptureSource>& source,
                                    std::uint32_t seconds);

// Destroys the countdown window when there is one; never fails.
void close_countdown_window(Application& app);

}  // namespace vantorix::app
