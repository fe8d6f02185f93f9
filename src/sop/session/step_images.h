#pragma once

#include "common/result.h"
#include "sop/session/session_shared.h"

#include <memory>
#include <string_view>
#include <thread>

// The threads "sop-encoder", which writes each step's screenshot as `assets/<id>.png` and decides
// whether it needs text recognition, and "sop-ocr", which reads the written file back, names steps
// whose element has no label after the short line nearest the press, and keeps the lines for blur
// suggestions when the capture wants them. Each ends when its channel is closed and drained; text
// recognition taken up after the drain deadline is dropped.
namespace vantorix::sop {

// Before why a capture could not start.
inline constexpr std::string_view kCouldNotStartSop = "Could not start Rizerer IZE: ";

// Fail with "Could not start Rizerer IZE: {}" when the thread cannot start.
common::Result<std::jthread> spawn_sop_encoder(std::shared_ptr<FrameChannel> frames, std::shared_ptr<OcrChannel> ocr,
                                               std::shared_ptr<SessionShared> shared);
common::Result<std::jthread> spawn_sop_ocr(std::shared_ptr<OcrChannel> ocr, std::shared_ptr<SessionShared> shared);

// One request each, as the threads handle them; for tests that drive them without threads.
void encode_step_image(SessionShared& shared, FrameRequest request, OcrChannel& ocr);
void recognize_step_image(SessionShared& shared, const OcrRequest& request);

}  // namespace vantorix::sop
