#pragma once

#include <chrono>
#include <cstdint>

namespace vantorix::common {

// Milliseconds since 1970-01-01T00:00:00 UTC of a wall-clock time, truncated (1.9999999 s gives
// 1999) so a stored timestamp never lies in the future of the moment it records. A time before the
// epoch gives 0: stored time fields are unsigned.
// Thread-safe: a pure function.
std::uint64_t unix_ms_at(std::chrono::system_clock::time_point time);

// The wall clock now, as unix_ms_at converts it; the value of every stored time field.
// Thread-safe.
std::uint64_t now_unix_ms();

}  // namespace vantorix::common
