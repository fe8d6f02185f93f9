/*
 * Holds the state behind the SOP controls and carries out their commands on it. Commands on a
 * running capture copy the session's shared pointer out of the slot, change the session record,
 * then the published state, and emit a snapshot as JSON through the host. The capture's threads
 * come in through publish_sop_capture_progress and end at the same emit. Permissions are not
 * stored: each snapshot probes them anew, so a command's answer and the state emitted just before
 * it come from separate probes.
 */
#include "sop/session/sop_capture.h"

#include "settings/settings_file.h"
#include "sop/file/asset_path.h"
#include "sop/session/session_stop.h"
#include "sop/steps/capture_events.h"

#include <cstdio>
#include <system_error>

namespace vantorix::sop {

namespace {

// The copied pointer outlives the lock, so a command can finish its work on the record even when a
// stop empties the slot meanwhile.
common::Result<std::shared_ptr<SessionShared>> running_shared(SopCapture& capture) {
  auto session = capture.session().lock();
  if (session.is_poisoned()) return common::AppError::message(std::string(kSopUnavailable));
  if (!session->has_value()) return common::AppError::message(std::string(kNoSopCapture));
  return (*session)->shared;
}

}  // namespace

SopCapture::SopCapture(std::filesystem::path settings_file, std::filesystem::path sops_folder,
                       settings::SopSettings settings, std::shared_ptr<CaptureHost> host,
                       std::shared_ptr<const SopServices> services)
    : parts_(std::make_unique<Parts>()) {
  parts_->settings_file = std::move(settings_file);
  parts_->sops_folder = std::move(sops_folder);
  parts_->host = std::move(host);
  parts_->services = std::move(services);
  *parts_->settings.lock() = settings;
}

SopCapture::SopCapture(SopCapture&&) noexcept = default;
SopCapture& SopCapture::operator=(SopCapture&&) noexcept = default;

SopCapture::~SopCapture() {
  // A moved-from object has no parts, and reaching for its session would dereference null.
  if (parts_) abandon_sop_capture_workers(*this);
}

SopCaptureState probe_capture_permissions(SopCapture& capture) {
  SopCaptureState state;
  {
    // Copied under the lock, which is released before the permission probes below, so platform
    // calls never hold up a thread that publishes.
    auto published = capture.published().lock();
    if (!published.is_poisoned()) {
      state.phase = published->phase;
      state.step_count = published->step_count;
      state.events = published->events;
      state.typing = published->typing;
      state.error = published->error;
    }
  }
  state.accessibility = capture.services()->accessibility->is_allowed();
  state.input_monitoring = capture.services()->input_monitoring->has_access();
  return state;
}

common::Result<void> emit_sop_capture_state(CaptureHost& host, const SopCaptureState& state) {
  return host.emit_capture_state(json::to_compact(state));
}

// Returns nothing on purpose of its callers' results: a command whose change is already made does
// not fail because the windows could not be told.
void emit_current_state(SopCapture& capture) {
  if (auto emitted = emit_sop_capture_state(*capture.host(), probe_capture_permissions(capture)); !emitted) {
    std::fprintf(stderr, "[sop] could not send the capture state: %s\n", emitted.error().display().c_str());
  }
}

void reset_published_state(SopCapture& capture, PublishedState state) {
  {
    auto published = capture.published().lock();
    if (!published.is_poisoned()) *published = std::move(state);
  }
  emit_current_state(capture);
}

bool sop_capture_active(SopCapture& capture) {
  auto session = capture.session().lock();
  return !session.is_poisoned() && session->has_value();
}

settings::SopSettings current_sop_settings(SopCapture& capture) {
  auto settings = capture.settings().lock();
  if (settings.is_poisoned()) return {};
  return *settings;
}

void publish_sop_capture_progress(SessionShared& shared) {
  std::uint64_t count = 0;
  std::vector<CaptureEvent> events;
  {
    // Count and events are taken under one hold of the step lock, so both describe the same list.
    auto steps = shared.steps.lock();
    if (!steps.is_poisoned()) {
      count = counted_steps(*steps);
      events = capture_events_of(steps->steps);
    }
  }
  // The events end up in JSON, which has no way to write NaN or infinity.
  make_floats_finite(events);
  if (shared.capture == nullptr) return;
  {
    auto published = shared.capture->published().lock();
    if (!published.is_poisoned()) {
      published->step_count = count;
      published->events = std::move(events);
    }
  }
  emit_current_state(*shared.capture);
}

SopCaptureState sop_capture_state(SopCapture& capture) { return probe_capture_permissions(capture); }

common::Result<SopCaptureState> pause_sop_capture(SopCapture& capture, bool paused) {
  auto running = running_shared(capture);
  if (!running) return running.error();
  std::shared_ptr<SessionShared> shared = *running;
  shared->tap->paused = paused;
  {
    auto steps = shared->steps.lock();
    // Done on pausing and on resuming alike, so no context is carried across the pause.
    if (!steps.is_poisoned()) steps->forget_context();
  }
  {
    auto published = capture.published().lock();
    if (!published.is_poisoned()) published->phase = paused ? SopCapturePhase::Paused : SopCapturePhase::Capturing;
  }
  emit_current_state(capture);
  return probe_capture_permissions(capture);
}

common::Result<SopCaptureState> delete_last_sop_step(SopCapture& capture) {
  auto running = running_shared(capture);
  if (!running) return running.error();
  std::shared_ptr<SessionShared> shared = *running;
  std::vector<std::string> removed_assets;
  {
    auto steps = shared->steps.lock();
    if (steps.is_poisoned()) return common::AppError::message(std::string(kSopUnavailable));
    steps->forget_context();
    // Pops from the back until a record that counts has gone, taking the uncounted ones behind it
    // along. With counted A, counted B and uncounted C, the pass removes C and B and leaves A. If
    // no record counts, the list ends up empty.
    while (!steps->steps.empty()) {
      StepRecord removed = std::move(steps->steps.back());
      steps->steps.pop_back();
      if (removed.screenshot) removed_assets.push_back(removed.screenshot->asset_id);
      if (removed.counts) break;
    }
  }
  // File work runs after the step lock is released. An image of a removed step that still waits in
  // the encoder's queue is not written later, because encode_step_image looks the step up first.
  for (const std::string& asset_id : removed_assets) {
    if (auto path = sop_asset_path(shared->draft_folder, asset_id)) {
      std::error_code ignored;  // a screenshot not yet written is simply not there
      std::filesystem::remove(*path, ignored);
    }
    auto recognized = shared->recognized.lock();
    if (!recognized.is_poisoned()) recognized->erase(asset_id);
  }
  shared->is_dirty = true;
  publish_sop_capture_progress(*shared);
  return probe_capture_permissions(capture);
}

// True means the permission is there now, either from before or granted by the request. False
// means the privacy pane was opened and the user still has to act, so the caller has to ask again
// later.
common::Result<bool> request_sop_accessibility(SopCapture& capture) {
  platform::Accessibility& accessibility = *capture.services()->accessibility;
  if (accessibility.is_allowed()) return true;
  if (accessibility.request_allowed()) return true;
  if (auto opened = capture.host()->open_privacy_pane("accessibility"); !opened) return opened.error();
  return false;
}

common::Result<bool> request_sop_input_monitoring(SopCapture& capture) {
  platform::InputMonitoring& monitoring = *capture.services()->input_monitoring;
  if (monitoring.has_access()) return true;
  // Unlike the accessibility request, the outcome is not looked at here: the pane is opened and
  // false returned even if access was granted at this moment.
  monitoring.request_access();
  if (auto opened = capture.host()->open_privacy_pane("input"); !opened) return opened.error();
  return false;
}

settings::SopSettings sop_settings(SopCapture& capture) { return current_sop_settings(capture); }

common::Result<settings::SopSettings> save_sop_settings(SopCapture& capture, const settings::SopSettings& settings) {
  // Only the folder of the settings file is handed on, not its name. The settings lock is not yet
  // taken, so readers are not held up by the disk.
  if (auto written = settings::write_sop_settings(capture.settings_file().parent_path(), settings); !written) {
    return written.error();
  }
  auto held = capture.settings().lock();
  if (held.is_poisoned()) return common::AppError::message(std::string(settings::kSettingsUnavailable));
  *held = settings;
  return settings;
}

}  // namespace vantorix::sop
