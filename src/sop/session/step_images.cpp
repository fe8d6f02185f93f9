/*
 * Runs the last two stages of a step's image, each on its own thread: the encoder writes the PNG,
 * then recognition reads that file back for a label and for the text lines used by blur
 * suggestions. Requests travel through two channels and carry the asset id, not a step pointer, so
 * every stage looks its step up again under the lock. The locks are not held while writing or
 * recognizing. Recognition ends by publishing progress, which brings a found label to the
 * interface.
 */
#include "sop/session/step_images.h"

#include "platform/thread_name.h"
#include "settings/settings_file.h"
#include "sop/session/sop_capture.h"
#include "sop/session/sop_services.h"

#include <cstdio>
#include <system_error>

namespace vantorix::sop {

namespace {

std::uint64_t whole_ms(Clock::duration d) {
  return d.count() <= 0 ? 0
                        : static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

// Text is wanted for a step with a click point whose target is unknown or has no label.
bool needs_label(const StepRecord& step) { return step.point && (!step.target || !step.target->label); }

template <class Body>
common::Result<std::jthread> spawn(const char* name, Body body) {
  // The thread constructor reports failure by throwing; it is turned into an error result here so
  // that the start can undo what it has already begun.
  try {
    return std::jthread([name, body = std::move(body)]() mutable {
      platform::name_current_thread(name);
      body();
    });
  } catch (const std::system_error& error) {
    return common::AppError::message(std::string(kCouldNotStartSop) + error.what());
  }
}

}  // namespace

void encode_step_image(SessionShared& shared, FrameRequest request, OcrChannel& ocr) {
  {
    // The step may have been deleted while its image was queued; writing it would leave a file
    // that no step refers to.
    auto steps = shared.steps.lock();
    if (steps.is_poisoned() || find_step_by_id(steps->steps, request.asset_id) == nullptr) return;
  }
  const SopServices& services = *shared.services;
  auto written = services.write_png(request.path, static_cast<std::uint32_t>(request.width),
                                    static_cast<std::uint32_t>(request.height), request.pixels);
  if (!written) {
    std::fprintf(stderr, "[sop] could not write %s: %s\n", request.path.c_str(), written.error().display().c_str());
    return;
  }
  request.pixels = {};
  {
    auto latency = shared.latency.lock();
    if (!latency.is_poisoned()) latency->saved.push_back(whole_ms(services.now() - request.click_time));
  }
  shared.is_dirty = true;
  bool label_wanted = false;
  {
    auto steps = shared.steps.lock();
    if (!steps.is_poisoned()) {
      // Looked up anew, because the lock was free during the write and the step may since have
      // been deleted or given a label.
      const StepRecord* step = find_step_by_id(steps->steps, request.asset_id);
      label_wanted = step != nullptr && needs_label(*step);
    }
  }
  if (!label_wanted && !shared.settings.suggest_blur) return;
  // Carries the path instead of the pixels, so it must be sent after a successful write. A click
  // outside the image still goes to recognition for its text, but without the label search.
  ocr.push(OcrRequest{label_wanted && request.point_inside, request.relative_x, request.relative_y, request.asset_id,
                      request.path, request.bounds_width, request.bounds_height});
}

void recognize_step_image(SessionShared& shared, const OcrRequest& request) {
  const SopServices& services = *shared.services;
  {
    auto deadline = shared.drain_deadline.lock();
    // Checked once, before the work begins: a recognition already under way is not cut short.
    // Without a deadline, as while the capture runs, nothing is dropped.
    if (!deadline.is_poisoned() && deadline->has_value() && **deadline < services.now()) return;
  }
  const auto started = services.now();
  auto bytes = settings::read_text_file(request.path);
  if (!bytes) return;
  auto text = services.recognize_text(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
  if (!text) return;
  {
    auto latency = shared.latency.lock();
    if (!latency.is_poisoned()) latency->ocr.push_back(whole_ms(services.now() - started));
  }
  std::optional<std::string> label;
  // The label search needs a click inside an image with a real size and at least one line of text;
  // otherwise the label stays empty.
  if (request.find_label && request.bounds_width > 0 && request.bounds_height > 0 && !text->lines.empty()) {
    const ClickInImage click{request.relative_x, request.relative_y, request.bounds_width, request.bounds_height};
    if (auto chosen = find_label_line(text->lines, click)) label = clean_label_text(text->lines[*chosen].text);
  }
  if (shared.settings.suggest_blur) {
    auto recognized = shared.recognized.lock();
    if (!recognized.is_poisoned()) (*recognized)[request.asset_id] = capture_lines_of(*text);
  }
  {
    auto steps = shared.steps.lock();
    if (!steps.is_poisoned()) {
      StepRecord* step = find_step_by_id(steps->steps, request.asset_id);
      // A label the target received in the meantime wins over the recognized one. An empty result
      // is stored too and replaces an earlier recognized label.
      if (step != nullptr && (!step->target || !step->target->label)) step->recognized_label = label;
    }
  }
  shared.is_dirty = true;
  publish_sop_capture_progress(shared);
}

common::Result<std::jthread> spawn_sop_encoder(std::shared_ptr<FrameChannel> frames, std::shared_ptr<OcrChannel> ocr,
                                               std::shared_ptr<SessionShared> shared) {
  return spawn("sop-encoder", [frames = std::move(frames), ocr = std::move(ocr), shared = std::move(shared)] {
    while (auto request = frames->pop()) encode_step_image(*shared, std::move(*request), *ocr);
    // Reached once the frame channel is closed and drained; without it the recognition thread
    // would wait in pop for ever and the stop would hang in its join.
    ocr->close();
  });
}

common::Result<std::jthread> spawn_sop_ocr(std::shared_ptr<OcrChannel> ocr, std::shared_ptr<SessionShared> shared) {
  return spawn("sop-ocr", [ocr = std::move(ocr), shared = std::move(shared)] {
    while (auto request = ocr->pop()) recognize_step_image(*shared, *request);
  });
}

}  // namespace vantorix::sop
