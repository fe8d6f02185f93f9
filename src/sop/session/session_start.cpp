#include "sop/session/session_start.h"

#include "common/clock.h"
#include "common/random_text.h"
#include "sop/file/asset_path.h"
#include "sop/session/capture_writer.h"
#include "sop/session/display_streams.h"
#include "sop/session/event_tap.h"
#include "sop/session/session_stop.h"
#include "sop/session/sop_capture.h"
#include "sop/session/step_images.h"
#include "sop/session/step_worker.h"
#include "sop/store/sop_path.h"

#include <cstdio>
#include <system_error>

namespace vantorix::sop {

namespace fs = std::filesystem;

namespace {

common::Result<SopCaptureState> show_permission_step(SopCapture& capture) {
  reset_published_state(capture, PublishedState{.phase = SopCapturePhase::Permission});
  capture.host()->hide_recording_windows();
  if (auto shown = capture.host()->show_pill(true); !shown) return shown.error();
  return probe_capture_permissions(capture);
}

// What a start has made so far, undone when it fails.
struct StartedParts {
  fs::path draft_folder;
  std::shared_ptr<TapShared> tap;
  std::vector<std::jthread> threads;
  std::shared_ptr<SessionShared> shared;
  bool is_kept = false;

  StartedParts() = default;
  StartedParts(const StartedParts&) = delete;
  StartedParts& operator=(const StartedParts&) = delete;
  ~StartedParts() {
    if (is_kept) return;
    if (shared) {
      stop_session_parts(threads, *shared);
    } else if (tap) {
      SessionShared alone;
      alone.tap = tap;
      stop_session_parts(threads, alone);
    }
    std::error_code ignored;  // a folder that cannot be removed is only an empty draft
    if (!draft_folder.empty()) fs::remove_all(draft_folder, ignored);
  }
};

}  // namespace

common::Result<SopCaptureState> start_sop_capture_session(SopCapture& capture, bool without_accessibility) {
  if (sop_capture_active(capture)) return probe_capture_permissions(capture);
  CaptureHost& host = *capture.host();
  const SopServices& services = *capture.services();
  if (host.is_recording()) return common::AppError::message(std::string(kStopRecordingFirst));
  const bool trusted = services.accessibility->is_allowed();
  if (!trusted && !without_accessibility) return show_permission_step(capture);

  const settings::SopSettings settings = current_sop_settings(capture);
  const std::string id = common::random_uuid();
  StartedParts parts;
  auto checked = check_sop_path(capture.sops_folder(), id);
  if (!checked) return checked.error();
  const fs::path draft_folder = *std::move(checked);
  std::error_code error;
  fs::create_directories(draft_folder, error);
  if (error) return common::AppError::file(error);
  parts.draft_folder = draft_folder;

  auto streams = start_sop_display_streams(services);
  if (!streams) {
    return common::AppError::message(streams.error().display() +
                                     ". Rizerer IZE takes screenshots: " + std::string(kScreenCaptureHint));
  }
  if (!wait_for_first_frames(*streams)) {
    std::fprintf(stderr, "[sop] not every display sent a first frame; their clicks use a fallback screenshot\n");
  }
  std::vector<CaptureDisplay> displays = capture_displays_from_list(*streams);
  const bool typing_wanted = settings.capture_typing && services.input_monitoring->has_access();

  auto events = std::make_shared<TapChannel>();
  parts.tap = std::make_shared<TapShared>();
  *parts.tap->event_sender.lock_ignoring_poison() = events;
  *parts.tap->display_streams.lock_ignoring_poison() = std::move(*streams);
  parts.tap->typing = typing_wanted;
  SpawnedTap tap = spawn_sop_event_tap(parts.tap, capture.services());
  parts.threads.push_back(std::move(tap.thread));
  // A guide is made of clicks: without them there is nothing to capture.
  if (!tap.refusal.empty()) return common::AppError::message(std::string(kCouldNotStartSop) + tap.refusal);

  auto shared = std::make_shared<SessionShared>();
  shared->capture = &capture;
  shared->host = capture.host();
  shared->services = capture.services();
  shared->id = id;
  shared->draft_folder = draft_folder;
  shared->displays = std::move(displays);
  shared->start = services.now();
  shared->started_at = common::now_unix_ms();
  shared->shortcut_keys = host.shortcut_keys();
  shared->tap = parts.tap;
  *shared->steps.lock_ignoring_poison() = new_step_builder(id, settings.show_typed_text);
  shared->settings = settings;
  shared->accessibility = trusted;
  shared->typing = typing_wanted && tap.keys_captured;
  parts.shared = shared;

  fs::create_directories(draft_folder / kAssetsFolderName, error);
  if (error) return common::AppError::file(error);
  if (auto written = build_sop_steps(*shared, false); !written) return written.error();

  auto frames = std::make_shared<FrameChannel>();
  auto ocr = std::make_shared<OcrChannel>();
  auto worker = spawn_sop_worker(events, frames, shared);
  if (!worker) return worker.error();
  parts.threads.push_back(std::move(*worker));
  auto encoder = spawn_sop_encoder(frames, ocr, shared);
  if (!encoder) {
    frames->close();
    return encoder.error();
  }
  parts.threads.push_back(std::move(*encoder));
  auto recognizer = spawn_sop_ocr(ocr, shared);
  if (!recognizer) {
    ocr->close();
    return recognizer.error();
  }
  parts.threads.push_back(std::move(*recognizer));

  {
    auto session = capture.session().lock();
    if (session.is_poisoned()) return common::AppError::message(std::string(kSopUnavailable));
    *session = SopSession{std::move(parts.threads), shared};
  }
  parts.is_kept = true;  // the session slot owns the parts now
  reset_published_state(capture, PublishedState{.typing = shared->typing, .phase = SopCapturePhase::Capturing});
  host.hide_recording_windows();
  if (auto shown = host.show_pill(false); !shown) {
    // The controls are the only way to see and end the capture: without them it stops at once.
    if (auto stopped = stop_sop_capture_workers(capture)) {
      std::error_code ignored;
      fs::remove_all(stopped->draft_folder, ignored);
    }
    reset_published_state(capture, PublishedState{});
    return shown.error();
  }
  return probe_capture_permissions(capture);
}

common::Result<SopCaptureState> start_sop_capture(SopCapture& capture, std::optional<bool> without_accessibility) {
  auto started = start_sop_capture_session(capture, without_accessibility.value_or(false));
  if (!started) show_sop_capture_error(capture, started.error());
  return started;
}

void show_sop_capture_error(SopCapture& capture, const common::AppError& error) {
  reset_published_state(capture, PublishedState{.error = error.display(), .phase = SopCapturePhase::Idle});
  if (auto shown = capture.host()->show_pill(true); !shown) {
    std::fprintf(stderr, "[sop] could not show the SOP controls: %s\n", shown.error().display().c_str());
  }
}

}  // namespace vantorix::sop
