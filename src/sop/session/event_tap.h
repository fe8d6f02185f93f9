#pragma once

#include "sop/session/session_shared.h"
#include "sop/session/sop_services.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

// The thread "sop-tap": every press and release of the mouse buttons, and key presses when typing
// is captured, stamped with the moment and the newest picture of the display concerned, posted to
// the step builder. It only listens; pausing the capture mutes it at the source.
namespace vantorix::sop {

inline constexpr std::chrono::milliseconds kTapReportWait{2000};
inline constexpr std::chrono::milliseconds kButtonPollInterval{4};

struct SpawnedTap {
  std::jthread thread;
  bool keys_captured = false;
  std::string refusal{};  // why the desktop gives no clicks at all; the thread then ends at once
};

// Starts "sop-tap" and waits up to 2 s for what it can hear. Without button events from the
// desktop it polls the pointer's buttons every 4 ms (clicks then carry no click count), unless the
// desktop refuses clicks to every application.
SpawnedTap spawn_sop_event_tap(std::shared_ptr<TapShared> tap, std::shared_ptr<const SopServices> services);

// Build one event and post it; nothing while paused, and a post after the channel closed is
// dropped with its frames. A press carries the picture its display showed before `pressed_at`,
// the moment the button went down on the steady clock, whatever the clicked program drew since.
void post_pointer_down(TapShared& tap, Clock::time_point at, std::chrono::steady_clock::time_point pressed_at,
                       bool right, std::uint64_t click_count, double x, double y);
void post_pointer_up(TapShared& tap, Clock::time_point at, double x, double y);
void post_key_event(TapShared& tap, Clock::time_point at, KeyDown key);

}  // namespace vantorix::sop
