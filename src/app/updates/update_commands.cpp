/*
 * Answers the user's update requests by turning the shared update state into either a status or an
 * error sentence. A manual check goes through the same run_update_check as the loop; a restart
 * either installs at once or leaves the restart_held flag for run_update_loop_tick to act on.
 */
#include "app/updates/update_commands.h"

#include "app/startup/application.h"
#include "app/updates/update_service.h"
#include "app/updates/updates_state.h"

#include <string>

namespace vantorix::app {
namespace {

constexpr std::string_view kDevelopmentBuild = "Development builds don't update themselves.";
constexpr std::string_view kNotSetUp = "Updates aren't set up for this build.";

}  // namespace

UpdateStatus update_status(Updates& updates) { return update_status_snapshot(updates); }

common::Result<UpdateStatus> check_for_update(Application& app) {
  Updates* found = app.states().find<Updates>();
  if (found == nullptr) return common::AppError::message(std::string(kNotSetUp));
  Updates& updates = *found;
  if (const auto reason = updates.off_reason()) {
    return common::AppError::message(std::string(*reason == UpdateOffReason::DebugBuild ? kDevelopmentBuild : kNotSetUp));
  }
  return run_update_check(app, updates);
}

common::Result<UpdateStatus> restart_to_update(Application& app) {
  Updates* found = app.states().find<Updates>();
  if (found == nullptr) return common::AppError::message(std::string(kNoUpdateReady));
  Updates& updates = *found;
  if (!has_downloaded_update(updates)) return common::AppError::message(std::string(kNoUpdateReady));
  if (is_busy_for_update(app)) {
    // Resetting the count before raising the flag makes a loop tick that sees the flag start from
    // a fresh idle time, not one left by an earlier hold.
    updates.idle_since().store(0);
    updates.restart_held().store(true);
    change_update_status(app, updates, [](UpdateStatus& s) { s.phase = UpdatePhase::RestartHeld; });
    return update_status_snapshot(updates);
  }
  if (auto installed = install_held_update(app, updates); !installed) return installed.error();
  return update_status_snapshot(updates);
}

}  // namespace vantorix::app
