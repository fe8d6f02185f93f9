#pragma once

#include "common/result.h"
#include "sop/session/capture_state.h"

#include <optional>
#include <string_view>

namespace vantorix::sop {

class SopCapture;

inline constexpr std::string_view kStopRecordingFirst = "Stop the recording before capturing a SOP";
inline constexpr std::string_view kScreenCaptureHint =
    "start Vantorix in an X11 session (DISPLAY set to a running X server this user may use) or a Wayland session "
    "with the desktop's screen-sharing portal.";

// Starts a capture, or answers the running one's state when one runs. Without accessibility and
// without `without_accessibility` it shows the permission step instead and starts nothing. A
// start that fails once the draft folder exists undoes everything it started (threads, streams,
// folder), also when the controls cannot be shown: nothing listens unseen. Fails with "Stop the
// recording before capturing a SOP", "File error: {}", "{}. Rizerer IZE takes screenshots: {}",
// "Could not start Rizerer IZE: {}", "Rizerer IZE is unavailable" or "Could not show the SOP
// controls: {}".
// Main thread: it blocks while the streams start, up to 1.5 s for their first pictures and up to
// 2 s for the tap.
common::Result<SopCaptureState> start_sop_capture_session(SopCapture& capture, bool without_accessibility);

// The command: the start, with a failure also shown in the controls.
common::Result<SopCaptureState> start_sop_capture(SopCapture& capture, std::optional<bool> without_accessibility);

// Shows a failed start in the controls: the idle state with the error, and the large form.
void show_sop_capture_error(SopCapture& capture, const common::AppError& error);

}  // namespace vantorix::sop
