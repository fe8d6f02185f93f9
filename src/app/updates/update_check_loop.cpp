/*
 * Schedules update work as a chain: a timer on the workers hands each tick to the blocking pool,
 * and the next timer is armed when the tick is done, so ticks of one chain never overlap. A tick
 * either serves a held restart or decides whether a check is due, using the times and flags kept
 * in Updates. Calling start_update_check_task twice would start two chains.
 */
#include "app/updates/update_check_loop.h"

#include "app/startup/application.h"
#include "app/updates/update_service.h"
#include "app/updates/updates_state.h"

#include <boost/asio/steady_timer.hpp>

#include <cstdint>
#include <memory>

namespace vantorix::app {
namespace {

namespace asio = boost::asio;

constexpr std::uint64_t kFirstCheckMs = 20'000;
constexpr std::uint64_t kRegularIntervalMs = 14'400'000;
constexpr std::uint64_t kIntervalAfterFailureMs = 3'600'000;
constexpr std::uint64_t kIdleBeforeHeldRestartMs = 5'000;

// A clock set back yields 0 rather than a huge unsigned difference: now 5, since 8 gives 0.
std::uint64_t elapsed(std::uint64_t now, std::uint64_t since) { return now > since ? now - since : 0; }

// Waits one tick on the workers, then runs the tick on the blocking pool and times the next.
void schedule_tick(Application& app, Updates& updates) {
  auto timer = std::make_shared<asio::steady_timer>(app.runtime().workers(), kUpdateLoopTick);
  // The handler holds the timer, because destroying it would cancel the wait.
  timer->async_wait([&app, &updates, timer](const boost::system::error_code& error) {
    // The pools stop at exit, and the loop with them.
    if (error) return;
    app.runtime().post_blocking([&app, &updates] {
      run_update_loop_tick(app, updates);
      schedule_tick(app, updates);
    });
  });
}

}  // namespace

void run_update_loop_tick(Application& app, Updates& updates) {
  const std::uint64_t now = updates.now();
  if (updates.restart_held().load()) {
    if (is_busy_for_update(app)) {
      updates.idle_since().store(0);
      return;
    }
    std::uint64_t since = updates.idle_since().load();
    // 0 means no count is running, so the first idle tick stores its own time: idle first seen at
    // 10'000 installs at the first tick from 15'000 on.
    if (since == 0) since = now;
    updates.idle_since().store(since);
    // The failure has already reached the status and the interface.
    if (elapsed(now, since) >= kIdleBeforeHeldRestartMs) [[maybe_unused]] auto installed = install_held_update(app, updates);
    return;
  }
  if (has_downloaded_update(updates)) return;
  const std::uint64_t last = updates.last_check_at().load();
  // With the last check at 1'000'000, the next is due from 15'400'000, or from 4'600'000 if it
  // failed.
  const bool is_due = last == 0 ? elapsed(now, updates.created_at()) >= kFirstCheckMs
                                : elapsed(now, last) >= (updates.last_check_failed().load() ? kIntervalAfterFailureMs
                                                                                             : kRegularIntervalMs);
  if (is_due) run_update_check(app, updates);
}

void start_update_check_task(Application& app) {
  Updates* updates = app.states().find<Updates>();
  if (updates == nullptr || updates->endpoint() == nullptr) return;
  schedule_tick(app, *updates);
}

}  // namespace vantorix::app
