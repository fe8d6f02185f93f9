#pragma once

#include <chrono>
#include <stop_token>

namespace vantorix::common {

// Waits until `deadline` or until a stop is requested, whichever comes first, for threads that
// work at a steady pace and must still end at once when asked. True when a stop was requested.
bool wait_until_stop_or(std::stop_token stop, std::chrono::steady_clock::time_point deadline);

}  // namespace vantorix::common
