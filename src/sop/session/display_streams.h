#pragma once

#include "common/result.h"
#include "sop/session/session_shared.h"
#include "sop/session/sop_services.h"

#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

// One frame stream per display for the whole capture, so that each step's screenshot shows the
// screen as it was at the click, not a moment later.
namespace vantorix::sop {

inline constexpr std::string_view kNoDisplayToCapture = "No display to capture";
inline constexpr std::uint32_t kStreamFramesPerSecond = 30;
inline constexpr std::chrono::milliseconds kFirstFrameWait{1500};

// Streams of every display, each without this process's windows. The first failure stops the
// streams already started: "The screen could not be captured ({})", "Could not set up capture:
// {}", "Could not start capture: {}" or "No display to capture".
common::Result<std::vector<DisplayStream>> start_sop_display_streams(const SopServices& services);
// Whether every display delivered a picture before the wait ran out.
bool wait_for_first_frames(const std::vector<DisplayStream>& streams);
// The display's newest frame; with `input_at`, the newest taken before that input happened.
std::optional<DisplayFrame> latest_display_frame(const DisplayStream& stream,
                                                 std::optional<std::chrono::steady_clock::time_point> input_at = {});
std::vector<CaptureDisplay> capture_displays_from_list(const std::vector<DisplayStream>& streams);
// Stops every stream; a failing one does not keep the others running.
void stop_display_streams(std::vector<DisplayStream>& streams);

}  // namespace vantorix::sop
