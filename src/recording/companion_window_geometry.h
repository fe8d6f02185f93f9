#pragma once

#include "platform/geometry.h"
#include "platform/pointer.h"
#include "platform/screen_capture.h"
#include "recording/recorder_bar_geometry.h"
#include "settings/capture_source.h"

#include <optional>

// Where the countdown and the teleprompter windows stand, in points of the global display space.
namespace vantorix::recording {

inline constexpr WindowSize kCountdownSize{260, 260};
inline constexpr WindowSize kTeleprompterSize{680, 360};
inline constexpr WindowSize kTeleprompterMinimumSize{380, 220};
// Between the top of the main display and the teleprompter's top edge.
inline constexpr double kTeleprompterTopGap = 40;

// What the countdown counts down over: a display source's display, an area source's area on its
// display, and otherwise (a window, or no source) the display in use; `main_display` when that
// display is not in the layout.
platform::Rect countdown_target(const std::optional<settings::CaptureSource>& source,
                                const platform::DisplayLayout& layout, platform::Pointer& pointer,
                                const platform::Rect& main_display);

// Between the countdown window's bottom edge and the top of the recorder bar below it.
inline constexpr double kCountdownBarGap = 12;

// The countdown window centred on `target`; when that would bring it within kCountdownBarGap of
// the `recorder_bar` below it (a tall bar at the bottom of a 900-point display met the disc), it
// is raised until it clears the bar, though never above the target's top.
platform::Rect countdown_frame(const platform::Rect& target, const std::optional<platform::Rect>& recorder_bar);

// The teleprompter centred across the main display, kTeleprompterTopGap below its top.
platform::Rect teleprompter_frame(const platform::Rect& main_display);

}  // namespace vantorix::recording
