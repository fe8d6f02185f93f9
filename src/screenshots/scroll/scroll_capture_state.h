#pragma once

#include "common/guarded.h"
#include "common/result.h"
#include "screenshots/saved_screenshot.h"
#include "screenshots/scroll/scroll_capture_thread.h"
#include "screenshots/scroll/stitch_state.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

// The one scrolling capture that may be active, as the commands keep it.
namespace vantorix::screenshots {

inline constexpr std::string_view kNoScrollCapture = "No scrolling capture is running";
inline constexpr std::string_view kNothingCaptured = "Nothing was captured";
inline constexpr std::string_view kScrollCaptureUnavailable = "Scrolling capture is unavailable";

struct ActiveScrollCapture {
  // The display of a display or area source, named on the capture's card; none for a window.
  std::optional<std::uint32_t> display;
  ScrollCaptureThread thread;
};

// Managed state: at most one active capture. Held behind its guard only to take, store or change
// the capture, never while its thread is joined.
struct ScrollCaptureState {
  std::optional<ActiveScrollCapture> active;
};

// Takes the active capture out and leaves none; none too when an earlier holder of the state
// failed inside it.
std::optional<ActiveScrollCapture> take_scroll_capture_session(common::Guarded<ScrollCaptureState>& state);

// Whether a capture is stored, its thread running or not.
bool has_scroll_capture(common::Guarded<ScrollCaptureState>& state);

// The stitched image as a new PNG in the existing screenshot folder, named after `wished_name`
// (write_new_screenshot), its height the canvas's rows. Errors: "Nothing was captured" without a
// state or a row, and those of write_new_screenshot. Blocks: run it on the blocking pool.
common::Result<SavedScreenshot> save_stitched_image(const std::filesystem::path& folder, std::string_view wished_name,
                                                    std::optional<StitchState> stitched);

}  // namespace vantorix::screenshots
