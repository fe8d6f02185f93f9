#pragma once

#include "app/updates/update_endpoint.h"
#include "app/updates/update_status.h"
#include "common/guarded.h"
#include "platform/updater.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantorix::app {

// A release downloaded and verified, waiting to be installed.
struct DownloadedUpdate {
  platform::ReleaseUpdate update;
  std::vector<std::byte> verified_archive;
};

// Managed state of the update service: the gate's answer (fixed at start), the status the
// interface shows, the downloaded update, and the times and flags of the schedule. The status
// and the downloaded update each have their own mutex, never held together, across a call of the
// updater or while an event is sent; the rest are atomics.
// Thread-safe.
class Updates {
 public:
  // The state registry holds it without a guard of its own.
  using synchronisation = common::SynchronisesItself;
  // Unix milliseconds now; the wall clock in the application, a virtual one in tests.
  using Clock = std::function<std::uint64_t()>;

  struct Parts {
    std::variant<UpdateEndpoint, UpdateOffReason> endpoint;
    std::string current_version;
    platform::UpdaterFactory make_updater;
    std::filesystem::path executable;  // the running executable, resolved at start
    // Whether an install may replace the executable (its folder and the file can be written).
    std::function<bool(const std::filesystem::path& executable)> can_replace_executable;
    Clock clock;
  };
  explicit Updates(Parts parts);

  // The endpoint when updates run, else the reason they are off.
  const UpdateEndpoint* endpoint() const { return std::get_if<UpdateEndpoint>(&parts_.endpoint); }
  std::optional<UpdateOffReason> off_reason() const;
  const std::filesystem::path& executable() const { return parts_.executable; }
  bool can_replace_executable() const {
    return parts_.can_replace_executable && parts_.can_replace_executable(parts_.executable);
  }
  std::uint64_t now() const { return parts_.clock(); }
  std::uint64_t created_at() const { return created_at_; }
  // A new updater for one check or install, with the 30-s request time-out.
  common::Result<std::unique_ptr<platform::Updater>> make_updater() const;

  common::Guarded<UpdateStatus>& status() { return shared_->status; }
  common::Guarded<std::optional<DownloadedUpdate>>& downloaded() { return shared_->downloaded; }
  std::atomic<std::uint64_t>& last_check_at() { return shared_->last_check_at; }  // 0: never
  std::atomic<std::uint64_t>& idle_since() { return shared_->idle_since; }        // 0: not counting
  std::atomic<bool>& checking() { return shared_->checking; }
  std::atomic<bool>& last_check_failed() { return shared_->last_check_failed; }
  std::atomic<bool>& restart_held() { return shared_->restart_held; }
  // Set once an install succeeded: the exit path then starts the new executable.
  std::atomic<bool>& restart_requested() { return shared_->restart_requested; }

 private:
  struct Shared {
    common::Guarded<UpdateStatus> status;
    common::Guarded<std::optional<DownloadedUpdate>> downloaded;
    std::atomic<std::uint64_t> last_check_at = 0;
    std::atomic<std::uint64_t> idle_since = 0;
    std::atomic<bool> checking = false;
    std::atomic<bool> last_check_failed = false;
    std::atomic<bool> restart_held = false;
    std::atomic<bool> restart_requested = false;
  };
  Parts parts_;
  std::uint64_t created_at_;
  // On the heap so that the state can move into the state registry at start-up.
  std::unique_ptr<Shared> shared_;
};

// A copy of the status; the default record while its mutex is poisoned.
UpdateStatus update_status_snapshot(Updates& updates);

// Whether an update waits to be installed; false while the slot cannot be read.
bool has_downloaded_update(Updates& updates);

}  // namespace vantorix::app
