/*
 * Carries an update from check to install and reports its steps through one status.
 * run_update_check claims the checking flag, asks and downloads through a new updater, and leaves
 * the archive in the downloaded slot; install_held_update empties that slot and installs. Status
 * changes go through change_update_status, which edits under the lock and emits a copy after it.
 * Checks and installs block their caller.
 */
#include "app/updates/update_service.h"

#include "app/startup/application.h"
#include "app/startup/capture_busy.h"
#include "app/updates/updates_state.h"
#include "common/white_space.h"
#include "library/export/export_state.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace vantorix::app {
namespace {

constexpr double kSmallestProgressStep = 0.02;

std::optional<std::string> release_date(const platform::ReleaseUpdate& update) {
  const common::json::Value* date = update.manifest.find("pub_date");
  if (date == nullptr || !date->is_string()) return std::nullopt;
  return date->as_string();
}

std::optional<std::string> release_notes(const platform::ReleaseUpdate& update) {
  if (!update.notes || common::trim_white_space(*update.notes).empty()) return std::nullopt;
  return update.notes;
}

// Clears `checking` however the check ends, so that a check that throws cannot stop every
// later one.
class CheckingFlag {
 public:
  // Takes over a flag the caller has already set; built before the exchange succeeded, it would
  // clear another check's flag.
  explicit CheckingFlag(std::atomic<bool>& flag) : flag_(flag) {}
  CheckingFlag(const CheckingFlag&) = delete;
  CheckingFlag& operator=(const CheckingFlag&) = delete;
  ~CheckingFlag() { flag_.store(false); }

 private:
  std::atomic<bool>& flag_;
};

// The check and download; the failure's sentence, or none.
std::optional<std::string> check_and_download(Application& app, Updates& updates) {
  auto updater = updates.make_updater();
  if (!updater) return "Couldn't check for updates: " + updater.error().display();
  auto found = (*updater)->check();
  if (!found) return "Couldn't check for updates: " + found.error().display();
  const std::uint64_t answered_at = updates.now();
  if (!*found) {
    change_update_status(app, updates, [&](UpdateStatus& s) {
      s.phase = UpdatePhase::UpToDate;
      s.version = s.notes = s.date = std::nullopt;
      s.last_checked_at = answered_at;
    });
    return std::nullopt;
  }
  const platform::ReleaseUpdate& update = **found;
  change_update_status(app, updates, [&](UpdateStatus& s) {
    s.phase = UpdatePhase::Downloading;
    s.version = update.version;
    s.notes = release_notes(update);
    s.date = release_date(update);
    s.progress = 0.0;
    s.last_checked_at = answered_at;
  });
  std::uint64_t received = 0;
  double reported = 0.0;
  auto archive = (*updater)->download(update, [&](std::size_t chunk, std::optional<std::uint64_t> total) {
    received += chunk;
    // Without a known total there is no fraction, so progress stays at 0; a total of zero would
    // mean dividing by zero.
    if (!total || *total == 0) return;
    const double fraction = std::min(static_cast<double>(received) / static_cast<double>(*total), 1.0);
    // Compared with the last reported value, not the last chunk: with a total of 1'000 bytes and
    // chunks of 15, the first sends nothing and the second reports 0.03.
    if (fraction - reported < kSmallestProgressStep) return;
    reported = fraction;
    change_update_status(app, updates, [&](UpdateStatus& s) { s.progress = fraction; });
  });
  if (!archive) {
    return "Version " + update.version + " couldn't be downloaded or verified: " + archive.error().display();
  }
  {
    // The slot is overwritten whole, so what a throw left in it does not matter, and clearing the
    // poison afterwards lets has_downloaded_update see the new update.
    auto slot = updates.downloaded().lock_ignoring_poison();
    *slot = DownloadedUpdate{update, *std::move(archive)};
  }
  updates.downloaded().clear_poison();
  // Ready is announced only after the slot is filled, so a restart asked for on this event finds
  // the update.
  change_update_status(app, updates, [](UpdateStatus& s) {
    s.phase = UpdatePhase::Ready;
    s.progress = std::nullopt;
  });
  return std::nullopt;
}

}  // namespace

void change_update_status(Application& app, Updates& updates, const std::function<void(UpdateStatus&)>& change) {
  std::optional<UpdateStatus> changed;
  {
    auto status = updates.status().lock();
    if (status.is_poisoned()) return;
    change(*status);
    changed = *status;
  }
  emit_update_status(app, *changed);
}

void emit_update_status(Application& app, const UpdateStatus& status) {
  app.events().emit(kUpdateEvent, common::json::to_value(status));
}

bool is_busy_for_update(Application& app) {
  return is_capture_busy(app.states()) || library::is_export_running(app.states().find<library::ExportState>());
}

UpdateStatus run_update_check(Application& app, Updates& updates) {
  if (updates.endpoint() == nullptr || has_downloaded_update(updates)) return update_status_snapshot(updates);
  // The exchange both tests and claims the flag, so of two simultaneous callers one proceeds and
  // the other returns the current status.
  if (updates.checking().exchange(true)) return update_status_snapshot(updates);
  const CheckingFlag clear_when_done(updates.checking());
  // Stored before the requests, so the interval counts from the check's start however long the
  // download takes.
  updates.last_check_at().store(updates.now());
  change_update_status(app, updates, [](UpdateStatus& s) {
    s.phase = UpdatePhase::Checking;
    s.error = std::nullopt;
  });
  const std::optional<std::string> failure = check_and_download(app, updates);
  updates.last_check_failed().store(failure.has_value());
  if (failure) {
    change_update_status(app, updates, [&](UpdateStatus& s) {
      s.phase = UpdatePhase::Error;
      s.progress = std::nullopt;
      s.error = *failure;
    });
  }
  return update_status_snapshot(updates);
}

common::Result<void> install_held_update(Application& app, Updates& updates) {
  std::optional<DownloadedUpdate> taken;
  {
    auto slot = updates.downloaded().lock();
    // Moving the update out under the lock lets one caller install it; a second one finds the slot
    // empty and fails with kNoUpdateReady.
    if (!slot.is_poisoned()) taken = std::exchange(*slot, std::nullopt);
  }
  if (!taken) return common::AppError::message(std::string(kNoUpdateReady));
  updates.restart_held().store(false);
  change_update_status(app, updates, [](UpdateStatus& s) { s.phase = UpdatePhase::Installing; });

  auto updater = updates.make_updater();
  // A failure to make the updater is folded into the same result, so both kinds of failure share
  // the message below.
  common::Result<void> installed = updater ? (*updater)->install(taken->update, taken->verified_archive)
                                           : common::Result<void>(updater.error());
  if (installed) {
    // Set before the exit is posted, so that the exit path can already see it.
    updates.restart_requested().store(true);
    app.runtime().post_main([&app] { app.exit(0); });
    return {};
  }
  const std::string message = "The update couldn't be installed: " + installed.error().display() +
                              ". Download the latest Vantorix to update.";
  change_update_status(app, updates, [&](UpdateStatus& s) {
    s.phase = UpdatePhase::Error;
    s.error = message;
  });
  return common::AppError::message(message);
}

}  // namespace vantorix::app
