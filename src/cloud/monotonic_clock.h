#pragma once

#include <chrono>

namespace vantorix::cloud {

// The clock that ages cached tokens and times the sign-in wait: it does not advance while the
// computer sleeps (CLOCK_MONOTONIC), so only time awake counts. Tests put a clock of their own.
// Thread-safe.
class MonotonicClock {
 public:
  virtual ~MonotonicClock() = default;
  virtual std::chrono::steady_clock::time_point now() const = 0;
};

class SteadyClock final : public MonotonicClock {
 public:
  std::chrono::steady_clock::time_point now() const override { return std::chrono::steady_clock::now(); }
};

}  // namespace vantorix::cloud
