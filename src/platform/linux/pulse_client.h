#pragma once

#include <pulse/context.h>
#include <pulse/mainloop.h>

#include <chrono>
#include <string>

// What every client of a PulseAudio server here does the same way: run its own main loop on the
// calling thread for a bounded time, and connect without starting a server.
namespace vantorix::platform::linux {

inline constexpr std::chrono::seconds kPulseConnectTimeout{3};

// Runs the main loop on the calling thread until `is_settled` says so (true) or the deadline
// passes or the loop fails (false).
template <class Predicate>
bool iterate_pulse_until(pa_mainloop* loop, std::chrono::steady_clock::time_point deadline, Predicate is_settled) {
  while (!is_settled()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (pa_mainloop_prepare(loop, static_cast<int>(left.count())) < 0 || pa_mainloop_poll(loop) < 0 ||
        pa_mainloop_dispatch(loop) < 0) {
      return false;
    }
  }
  return true;
}

// Connects the context to `server` (empty: the one the client library finds: PULSE_SERVER, the
// session's socket) and waits until it is ready. No server is started on demand: a machine
// without one has no audio, and says so. False when none answered by the deadline; the
// context's error number then says why.
bool connect_pulse_context(pa_mainloop* loop, pa_context* context, const std::string& server,
                           std::chrono::steady_clock::time_point deadline);

}  // namespace vantorix::platform::linux
