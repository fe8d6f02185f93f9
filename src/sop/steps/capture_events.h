#pragma once

#include "sop/file/capture_file.h"
#include "sop/steps/step_list.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The capture file's view of the step list: each step as a CaptureEvent whose target has a plain
// kind ("button", "textbox"), whose rectangle and press point are in pixels of the step's own
// screenshot, and whose screenshot names the areas to blur. Pure functions: thread-safe.
namespace vantorix::sop {

// "button", "link", "menuitem", … by the target's class and role.
std::string target_kind(const StepTarget& target);

CaptureEvent capture_event_of(const StepRecord& step);
std::vector<CaptureEvent> capture_events_of(std::span<const StepRecord> steps);

// The nearest-rank percentile; none without samples.
std::optional<std::uint64_t> percentile_nearest_rank(std::span<const std::uint64_t> samples, double percent);

}  // namespace vantorix::sop
