#pragma once

#include "common/result.h"
#include "sop/session/session_shared.h"

#include <memory>
#include <thread>

// The thread "sop-worker": turns the tap's presses and keystrokes into steps. For a new press it
// asks the accessibility tree what lies under the pointer, for the keystroke that starts typing
// what has the focus; it merges repeats, typing and Return into the step they belong to, asks for
// each counted step's screenshot, rewrites `capture.json` at checkpoints and refreshes the state
// the pill shows. It ends when the tap's channel is closed and drained.
namespace vantorix::sop {

// Fails with "Could not start Rizerer IZE: {}" when the thread cannot start.
common::Result<std::jthread> spawn_sop_worker(std::shared_ptr<TapChannel> events, std::shared_ptr<FrameChannel> encoder,
                                              std::shared_ptr<SessionShared> shared);

// One event, as the thread handles it; for tests that drive the builder without a thread.
void handle_tap_event(SessionShared& shared, TapEvent event, FrameChannel& encoder);

}  // namespace vantorix::sop
