#pragma once

#include "app/updates/update_status.h"
#include "common/result.h"

#include <functional>
#include <string_view>

namespace vantorix::app {

class Application;
class Updates;

inline constexpr std::string_view kUpdateEvent = "vantorix-update";
inline constexpr std::string_view kNoUpdateReady = "No update is ready yet.";

// Sends "vantorix-update" with the whole status to every window; a failure is ignored.
void emit_update_status(Application& app, const UpdateStatus& status);

// Changes the status under its lock and sends a copy once the lock is released; a poisoned
// status is left alone and nothing is sent.
// Thread-safe.
void change_update_status(Application& app, Updates& updates, const std::function<void(UpdateStatus&)>& change);

// One whole check: asks the manifest, and downloads and verifies a newer release, reporting
// each phase and progress steps of at least 0.02 by event. Does nothing and answers the status
// at once when updates are off, an update waits, or another check runs. A failed check answers
// a status with phase "error" and its sentence. Blocks for as long as the requests take: call it
// on the blocking pool.
UpdateStatus run_update_check(Application& app, Updates& updates);

// Takes the downloaded update out of its slot and installs it; on success sets
// `restart_requested` and ends the application, whose exit path then runs the new executable. Fails with "No update is ready yet." when
// none waits, or with "The update couldn't be installed: {}. Download the latest Vantorix to
// update.", in which case the update is gone. Blocks: call it on the blocking pool.
common::Result<void> install_held_update(Application& app, Updates& updates);

// Whether a recording, SOP capture or scrolling capture runs, or an export.
// Thread-safe.
bool is_busy_for_update(Application& app);

}  // namespace vantorix::app
