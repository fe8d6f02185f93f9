#pragma once

#include "app/updates/update_status.h"
#include "common/result.h"

namespace vantorix::app {

class Application;
class Updates;

// The update commands of the About section and the tray. The two tasks find the update state
// themselves; without one, updates count as not set up.

// The status as it is now. Main thread.
UpdateStatus update_status(Updates& updates);

// Runs a check, answering when it is over (a found update downloaded), or at once with the
// current status when a check runs or an update waits. Fails only when updates are off, with
// "Development builds don't update themselves." or "Updates aren't set up for this build.".
// Blocks: a task on the blocking pool.
common::Result<UpdateStatus> check_for_update(Application& app);

// With an update downloaded: holds the restart while a capture or export runs (answering the
// "restart_held" status; the loop installs once the application has been idle for 5 s), else
// installs it and restarts. Fails with "No update is ready yet." or the install's sentence.
// Blocks: a task on the blocking pool.
common::Result<UpdateStatus> restart_to_update(Application& app);

}  // namespace vantorix::app
