#include "sop/session/capture_writer.h"

#include "common/clock.h"
#include "sop/session/sop_services.h"
#include "sop/steps/capture_events.h"

namespace vantorix::sop {

common::Result<SopCaptureFile> build_sop_steps(SessionShared& shared, bool done) {
  shared.is_dirty = false;
  SopCaptureFile file;
  file.id = shared.id;
  file.created_at = shared.started_at;
  file.updated_at = common::now_unix_ms();
  file.status = done ? CaptureStatus::Done : CaptureStatus::Capturing;
  {
    auto steps = shared.steps.lock();
    if (!steps.is_poisoned()) file.events = capture_events_of(steps->steps);
  }
  {
    auto recognized = shared.recognized.lock();
    if (!recognized.is_poisoned()) file.ocr = *recognized;
  }
  file.capture.app_version = shared.host->app_version();
  const auto elapsed = shared.services->now() - shared.start;
  file.capture.duration_ms =
      elapsed.count() <= 0
          ? 0
          : static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  file.capture.displays = shared.displays;
  file.capture.accessibility = shared.accessibility;
  file.capture.typing = shared.typing;
  file.capture.typed_text = shared.settings.show_typed_text;
  file.capture.suggest_blur = shared.settings.suggest_blur;
  {
    auto latency = shared.latency.lock();
    if (!latency.is_poisoned()) {
      LatencyStats& stats = file.capture.latency;
      stats.samples = latency->saved.size();
      stats.accessibility_p50 = percentile_nearest_rank(latency->accessibility, 50);
      stats.accessibility_p95 = percentile_nearest_rank(latency->accessibility, 95);
      stats.frame_p50 = percentile_nearest_rank(latency->frame, 50);
      stats.frame_p95 = percentile_nearest_rank(latency->frame, 95);
      stats.saved_p50 = percentile_nearest_rank(latency->saved, 50);
      stats.saved_p95 = percentile_nearest_rank(latency->saved, 95);
      stats.frame_age_p50 = percentile_nearest_rank(latency->frame_age, 50);
      stats.frame_age_p95 = percentile_nearest_rank(latency->frame_age, 95);
      stats.ocr_p50 = percentile_nearest_rank(latency->ocr, 50);
      stats.ocr_p95 = percentile_nearest_rank(latency->ocr, 95);
    }
  }
  if (auto written = write_sop_capture(shared.draft_folder, file); !written) return written.error();
  return file;
}

}  // namespace vantorix::sop
