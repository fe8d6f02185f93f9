#include "sop/session/capture_finish.h"

#include "sop/file/capture_file.h"
#include "sop/session/capture_writer.h"
#include "sop/session/session_stop.h"
#include "sop/session/sop_capture.h"

#include <array>
#include <cstdio>
#include <system_error>

namespace vantorix::sop {

namespace fs = std::filesystem;

namespace {

std::string percentile_text(const std::optional<std::uint64_t>& value) {
  return value ? "Some(" + std::to_string(*value) + ")" : std::string("None");
}

void write_timing_line(const SopCaptureFile& file) {
  const LatencyStats& l = file.capture.latency;
  std::fprintf(stderr,
               "[sop] %zu steps; click→AX p50 %s p95 %s ms; click→frame p50 %s p95 %s ms; click→PNG p50 %s p95 %s ms; "
               "frame age p50 %s p95 %s ms; OCR p50 %s ms\n",
               file.events.size(), percentile_text(l.accessibility_p50).c_str(),
               percentile_text(l.accessibility_p95).c_str(), percentile_text(l.frame_p50).c_str(),
               percentile_text(l.frame_p95).c_str(), percentile_text(l.saved_p50).c_str(),
               percentile_text(l.saved_p95).c_str(), percentile_text(l.frame_age_p50).c_str(),
               percentile_text(l.frame_age_p95).c_str(), percentile_text(l.ocr_p50).c_str());
}

void trash_draft(SopCapture& capture, const fs::path& draft_folder) {
  const std::array<fs::path, 1> paths{draft_folder};
  if (capture.services()->trash->move_to_trash(paths)) return;
  std::error_code ignored;  // what cannot be deleted either stays as an unlisted draft
  fs::remove_all(draft_folder, ignored);
}

void set_finishing(SopCapture& capture) {
  {
    auto published = capture.published().lock();
    if (!published.is_poisoned()) published->phase = SopCapturePhase::Finishing;
  }
  emit_current_state(capture);
}

void close_and_reset(SopCapture& capture) {
  capture.host()->close_pill();
  reset_published_state(capture, PublishedState{});
}

}  // namespace

common::Result<std::optional<std::string>> open_captured_sop(SopCapture& capture) {
  if (!sop_capture_active(capture)) {
    close_and_reset(capture);
    return std::optional<std::string>();
  }
  set_finishing(capture);
  std::shared_ptr<SessionShared> shared = stop_sop_capture_workers(capture);
  if (!shared) return std::optional<std::string>();
  auto file = build_sop_steps(*shared, true);
  close_and_reset(capture);
  if (!file) return file.error();
  write_timing_line(*file);
  if (file->events.empty()) {
    trash_draft(capture, shared->draft_folder);
    return std::optional<std::string>();
  }
  capture.host()->show_library_window();
  if (auto emitted = capture.host()->emit_open_sop(file->id); !emitted) {
    std::fprintf(stderr, "[sop] could not open the draft: %s\n", emitted.error().display().c_str());
  }
  return std::optional<std::string>(file->id);
}

void discard_sop_capture(SopCapture& capture) {
  if (std::shared_ptr<SessionShared> shared = stop_sop_capture_workers(capture)) {
    trash_draft(capture, shared->draft_folder);
  }
  close_and_reset(capture);
}

common::Result<void> discard_sop_capture_command(SopCapture& capture) {
  discard_sop_capture(capture);
  return {};
}

void recover_interrupted_sop_captures(const fs::path& sops_folder) {
  std::error_code error;
  fs::directory_iterator entries(sops_folder, error);
  if (error) return;
  for (; entries != fs::directory_iterator(); entries.increment(error)) {
    if (error) return;
    // A link may lead out of the drafts folder: nothing is written through one.
    if (entries->is_symlink(error)) continue;
    const fs::path draft = entries->path();
    auto file = read_sop_capture(draft);
    if (!file || file->status != CaptureStatus::Capturing) continue;
    file->status = CaptureStatus::Done;
    if (auto written = write_sop_capture(draft, *std::move(file)); !written) {
      std::fprintf(stderr, "[sop] could not mark %s finished: %s\n", draft.c_str(), written.error().display().c_str());
    }
  }
}

}  // namespace vantorix::sop
