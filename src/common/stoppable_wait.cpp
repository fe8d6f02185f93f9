#include "common/stoppable_wait.h"

#include <condition_variable>
#include <mutex>

namespace vantorix::common {

bool wait_until_stop_or(std::stop_token stop, std::chrono::steady_clock::time_point deadline) {
  // Nothing else notifies this variable: only the stop request or the deadline ends the wait.
  std::mutex mutex;
  std::condition_variable_any woken;
  std::unique_lock lock(mutex);
  return woken.wait_until(lock, stop, deadline, [] { return false; }) || stop.stop_requested();
}

}  // namespace vantorix::common
