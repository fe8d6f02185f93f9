#pragma once

#include <chrono>

namespace vantorix::app {

class Application;
class Updates;

inline constexpr std::chrono::seconds kUpdateLoopTick{2};

// One tick of the update loop at the state's clock: a held restart installs once the
// application has been idle for 5 s (a busy tick starts the count again); otherwise, while no
// update waits, the first check runs 20 s after start and later ones 4 h after the previous
// one began, or 1 h after a failed one. A time later than now counts as no time passed.
// Blocks while a check or an install runs: call it on the blocking pool.
void run_update_loop_tick(Application& app, Updates& updates);

// Runs the ticks every 2 s for the rest of the run, each on the blocking pool and the next
// timed after it ends, when updates are configured; nothing otherwise.
// Thread-safe.
void start_update_check_task(Application& app);

}  // namespace vantorix::app
