#pragma once

#include "common/result.h"
#include "sop/file/capture_file.h"
#include "sop/session/session_shared.h"

namespace vantorix::sop {

// Builds `capture.json` from the running capture's state (its steps, recognised text and timings)
// and writes it: status "capturing" while it runs, "done" at the finish. Clears the dirty flag
// first, so that a change made meanwhile is written at the next checkpoint. Fails with the
// writer's File error.
common::Result<SopCaptureFile> build_sop_steps(SessionShared& shared, bool done);

}  // namespace vantorix::sop
