#include "agents/request_threads.h"

#include <system_error>
#include <utility>

namespace vantorix::agents {

RequestThreads::~RequestThreads() {
  cancel_all();
  std::list<std::unique_ptr<Running>> remaining;
  {
    std::lock_guard lock(mutex_);
    remaining.swap(running_);
  }
  // Each jthread joins as its entry goes away.
}

bool RequestThreads::start(std::function<void()> work, Cancel cancel) {
  auto running = std::make_unique<Running>();
  running->cancel = std::move(cancel);
  std::list<std::unique_ptr<Running>> finished;
  std::lock_guard lock(mutex_);
  // Threads that said they are done have only their return left: joining them costs nothing.
  for (auto it = running_.begin(); it != running_.end();) {
    if ((*it)->is_done.load()) {
      finished.push_back(std::move(*it));
      it = running_.erase(it);
    } else {
      ++it;
    }
  }
  Running& entry = *running;
  try {
    entry.thread = std::jthread([&entry, work = std::move(work)] {
      work();
      entry.is_done.store(true);
    });
  } catch (const std::system_error&) {
    return false;
  }
  if (is_cancelled_) entry.cancel();
  running_.push_back(std::move(running));
  return true;
}

void RequestThreads::cancel_all() {
  std::lock_guard lock(mutex_);
  is_cancelled_ = true;
  for (const auto& running : running_) running->cancel();
}

}  // namespace vantorix::agents
