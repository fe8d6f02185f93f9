#pragma once

#include "common/json/json.h"
#include "sop/file/capture_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::sop {

// Add new values at the end.
enum class SopCapturePhase { Idle, Permission, Capturing, Paused, Finishing };
constexpr auto json_enum(json::Tag<SopCapturePhase>) {
  return json::variants<SopCapturePhase>({{SopCapturePhase::Idle, "idle"},
                                          {SopCapturePhase::Permission, "permission"},
                                          {SopCapturePhase::Capturing, "capturing"},
                                          {SopCapturePhase::Paused, "paused"},
                                          {SopCapturePhase::Finishing, "finishing"}});
}

// What the interface shows of the capture.
struct PublishedState {
  std::vector<CaptureEvent> events{};
  std::optional<std::string> error{};
  std::uint64_t step_count = 0;
  bool typing = false;
  SopCapturePhase phase = SopCapturePhase::Idle;
};

// The published state with the permissions as they are now: every SOP capture command answers
// with it and "sop-capture-state" carries it.
struct SopCaptureState {
  SopCapturePhase phase = SopCapturePhase::Idle;
  std::uint64_t step_count = 0;
  std::vector<CaptureEvent> events{};
  bool accessibility = false;
  bool typing = false;
  bool input_monitoring = false;
  std::optional<std::string> error{};

  friend bool operator==(const SopCaptureState&, const SopCaptureState&) = default;
};

constexpr auto json_record(json::Tag<SopCaptureState>) {
  using S = SopCaptureState;
  return json::record<S>("SopCaptureState", json::required("phase", &S::phase),
                         json::required("stepCount", &S::step_count), json::required("events", &S::events),
                         json::required("accessibility", &S::accessibility), json::required("typing", &S::typing),
                         json::required("inputMonitoring", &S::input_monitoring),
                         json::required_nullable("error", &S::error));
}

}  // namespace vantorix::sop
