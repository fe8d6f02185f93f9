/*
 * Builds the update service's shared state and offers the two guarded reads other files use. The
 * constructor fills the status from the endpoint decision, which stays fixed, so `enabled` and
 * `off_reason` start out in agreement; make_updater builds a new updater on each call from those
 * same parts.
 */
#include "app/updates/updates_state.h"

#include <chrono>
#include <utility>

namespace vantorix::app {

namespace {
constexpr std::chrono::seconds kRequestTimeout{30};
}  // namespace

// created_at_ reads the clock from parts_, not from the moved parameter; this relies on parts_
// being declared before it in the class.
Updates::Updates(Parts parts) : parts_(std::move(parts)), created_at_(parts_.clock()), shared_(std::make_unique<Shared>()) {
  auto status = shared_->status.lock();
  status->enabled = endpoint() != nullptr;
  status->off_reason = off_reason();
  status->current_version = parts_.current_version;
}

std::optional<UpdateOffReason> Updates::off_reason() const {
  if (const auto* reason = std::get_if<UpdateOffReason>(&parts_.endpoint)) return *reason;
  return std::nullopt;
}

common::Result<std::unique_ptr<platform::Updater>> Updates::make_updater() const {
  const UpdateEndpoint* source = endpoint();
  if (source == nullptr || !parts_.make_updater) return common::AppError::message("updates are off in this build");
  return parts_.make_updater(
      platform::UpdaterSettings{source->manifest_url, source->public_key, parts_.current_version, kRequestTimeout,
                                parts_.executable});
}

UpdateStatus update_status_snapshot(Updates& updates) {
  auto status = updates.status().lock();
  if (status.is_poisoned()) return UpdateStatus{};
  return *status;
}

bool has_downloaded_update(Updates& updates) {
  auto downloaded = updates.downloaded().lock();
  return !downloaded.is_poisoned() && downloaded->has_value();
}

}  // namespace vantorix::app
