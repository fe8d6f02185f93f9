/*
 * Installs an already downloaded update while the application exits: the conditions are tested
 * first, then the update is moved out of its slot under the lock, and the install runs after the
 * lock is released.
 */
#include "app/updates/install_at_exit.h"

#include "app/startup/application.h"
#include "app/updates/update_service.h"
#include "app/updates/updates_state.h"

#include <optional>
#include <utility>

namespace vantorix::app {

void install_update_at_exit(Application& app) {
  Updates* updates = app.states().find<Updates>();
  if (updates == nullptr || is_busy_for_update(app)) return;
  if (updates->executable().empty() || !updates->can_replace_executable()) return;
  std::optional<DownloadedUpdate> taken;
  {
    auto slot = updates->downloaded().lock();
    if (slot.is_poisoned()) return;
    // Emptying the slot here means no other caller can install the same update.
    taken = std::exchange(*slot, std::nullopt);
  }
  if (!taken) return;
  auto updater = updates->make_updater();
  // The process ends either way; a failed install leaves the old executable whole.
  if (updater) [[maybe_unused]] auto installed = (*updater)->install(taken->update, taken->verified_archive);
}

}  // namespace vantorix::app
