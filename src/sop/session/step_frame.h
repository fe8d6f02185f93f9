#pragma once

#include "sop/session/session_shared.h"

#include <optional>
#include <string>

namespace vantorix::sop {

// Turns the picture a step's event carried (or, without one, a fresh screenshot of the display
// under the point) into the step's image: cropped to the clicked window when the capture takes
// window screenshots, recorded in the step, measured, and sent to the encoder. A picture that
// cannot be had leaves the step without screenshot and writes "[sop] no screenshot for step {}:
// {}" to standard error. Runs on "sop-worker"; takes the step lock and the latency lock one after
// the other, never during image work.
void grab_step_frame(SessionShared& shared, const std::string& asset_id, std::optional<DisplayFrame> frame,
                     Clock::time_point click_time, double px, double py, std::optional<platform::Rect> window,
                     FrameChannel& encoder);

}  // namespace vantorix::sop
