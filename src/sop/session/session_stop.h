#pragma once

#include "sop/session/session_shared.h"

#include <chrono>
#include <memory>

namespace vantorix::sop {

class SopCapture;

inline constexpr std::chrono::seconds kDrainDeadline{6};

// Ends the running session and hands its shared record to the caller, which writes the final
// capture file from it. The slot is emptied first, so a second caller gets none. Then: the tap
// is stopped and joined, its channel closed (the step builder still gets what was queued), the
// step builder, encoder and recognition joined in that order (recognition drops what it takes up
// more than 6 s after the stop began), and only then the display streams stopped.
// Blocks until the threads end: call it off the main thread.
std::shared_ptr<SessionShared> stop_sop_capture_workers(SopCapture& capture);

// Stops a session's parts in the same order without a drain deadline worth waiting for: for a
// start that failed half way, and for the application's exit.
void stop_session_parts(std::vector<std::jthread>& threads, SessionShared& shared);

// At exit: the running session, if any, stopped as fast as it can be, its files left as they are.
void abandon_sop_capture_workers(SopCapture& capture);

}  // namespace vantorix::sop
