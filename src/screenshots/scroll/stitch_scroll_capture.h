#pragma once

#include "platform/geometry.h"
#include "screenshots/scroll/stitch_devices.h"
#include "screenshots/scroll/stitch_state.h"

#include <atomic>
#include <optional>

namespace vantorix::screenshots {

// What a scrolling capture's thread is given: the captured area in global points and the two
// flags it shares with the commands.
struct StitchJob {
  platform::Rect area;
  std::atomic<bool>& stop_requested;  // set by finish and cancel
  std::atomic<bool>& auto_scroll;     // set by set_scroll_auto; cleared by the loop at the end or when full
};

// The body of the capture thread: grabs stills of the area again and again (scrolling the page
// itself while auto_scroll is set), finds how many rows the content moved by comparing row
// fingerprints with the last accepted frame, appends the revealed rows to the canvas and
// reports its height and status after each frame. Ends when stop_requested is seen (tested
// before every scroll event and every report, so a discarded capture never scrolls or reports
// again) or when a still fails (reported as "error"); answers the state, none when no frame was
// ever taken or the stills could not be prepared.
std::optional<StitchState> stitch_scroll_capture(StitchJob job, StitchDevices& devices);

}  // namespace vantorix::screenshots
