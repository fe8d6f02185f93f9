#pragma once

#include "common/guarded.h"
#include "common/result.h"
#include "settings/sop_settings.h"
#include "sop/session/capture_host.h"
#include "sop/session/capture_state.h"
#include "sop/session/session_shared.h"
#include "sop/session/sop_services.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace vantorix::sop {

inline constexpr std::string_view kCaptureStateEvent = "sop-capture-state";
inline constexpr std::string_view kSopUnavailable = "Rizerer IZE is unavailable";
inline constexpr std::string_view kNoSopCapture = "No SOP is being captured";

// The one place that knows whether a SOP capture runs: the SOP capture settings, the state the
// interface shows, and the running session. Each of the three has its own lock, and they are
// never held together: an operation takes one, copies or changes what it needs, and releases it
// before the next (session, then the session's own locks, then the published state).
// Thread-safe; managed state that does its own locking.
class SopCapture {
 public:
  using synchronisation = common::SynchronisesItself;

  // `sops_folder` holds the drafts (library root / "sops"); `settings_file` is
  // `sop-capture.json` of the data folder.
  SopCapture(std::filesystem::path settings_file, std::filesystem::path sops_folder, settings::SopSettings settings,
             std::shared_ptr<CaptureHost> host, std::shared_ptr<const SopServices> services);
  // Moved only before a capture can start (into the state registry): a running capture's threads
  // hold the object's address.
  SopCapture(SopCapture&&) noexcept;
  SopCapture& operator=(SopCapture&&) noexcept;
  SopCapture(const SopCapture&) = delete;
  SopCapture& operator=(const SopCapture&) = delete;
  // A capture still running (the application quits) is stopped without waiting for its text
  // recognition and left on disk as it was last written; the next start-up marks it finished.
  ~SopCapture();

  const std::filesystem::path& settings_file() const { return parts_->settings_file; }
  const std::filesystem::path& sops_folder() const { return parts_->sops_folder; }
  const std::shared_ptr<CaptureHost>& host() const { return parts_->host; }
  const std::shared_ptr<const SopServices>& services() const { return parts_->services; }

  common::Guarded<settings::SopSettings>& settings() { return parts_->settings; }
  common::Guarded<PublishedState>& published() { return parts_->published; }
  common::Guarded<std::optional<SopSession>>& session() { return parts_->session; }

 private:
  struct Parts {
    std::filesystem::path settings_file;
    std::filesystem::path sops_folder;
    std::shared_ptr<CaptureHost> host;
    std::shared_ptr<const SopServices> services;
    common::Guarded<settings::SopSettings> settings;
    common::Guarded<PublishedState> published;
    common::Guarded<std::optional<SopSession>> session;
  };
  std::unique_ptr<Parts> parts_;
};

// The published state with the permissions probed now; the idle state when its lock is poisoned.
SopCaptureState probe_capture_permissions(SopCapture& capture);
// Sends the state to every window; the caller logs a failure and goes on.
common::Result<void> emit_sop_capture_state(CaptureHost& host, const SopCaptureState& state);
// Probes and emits, logging a failure.
void emit_current_state(SopCapture& capture);
// Replaces the published state whole (a poisoned lock skips it), then emits.
void reset_published_state(SopCapture& capture, PublishedState state);
// True while the session slot holds a session; false when its lock is poisoned.
bool sop_capture_active(SopCapture& capture);
// A copy of the settings in force; the defaults when their lock is poisoned.
settings::SopSettings current_sop_settings(SopCapture& capture);
// Recounts the steps, republishes the events and emits the state. Called by the capture's threads
// whenever a step changed.
void publish_sop_capture_progress(SessionShared& shared);

// The commands of the SOP controls. Main thread.
SopCaptureState sop_capture_state(SopCapture& capture);
common::Result<SopCaptureState> pause_sop_capture(SopCapture& capture, bool paused);
common::Result<SopCaptureState> delete_last_sop_step(SopCapture& capture);
common::Result<bool> request_sop_accessibility(SopCapture& capture);
common::Result<bool> request_sop_input_monitoring(SopCapture& capture);
settings::SopSettings sop_settings(SopCapture& capture);
// Writes the settings file first; "File error: {}" leaves the settings as they were, "Settings
// are unavailable" comes after the file was written.
common::Result<settings::SopSettings> save_sop_settings(SopCapture& capture, const settings::SopSettings& settings);

}  // namespace vantorix::sop
