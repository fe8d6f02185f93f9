#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace vantorix::common {

// A lock with one permit for asynchronous work: a waiter does not block a thread, it hands in
// what to run once it holds the permit. Waiters are served in the order they asked.
// Thread-safe; copies share the one permit.
class OnePermit {
 public:
  // Held while any copy lives; the last copy to go hands the permit on.
  using Permit = std::shared_ptr<const void>;
  // Called exactly once with the permit: at once on the asking thread when the permit is free,
  // else on the thread that releases it. It should only hand the work on (post it).
  using Grant = std::function<void(Permit)>;

  OnePermit() : state_(std::make_shared<State>()) {}

  void acquire(Grant grant) {
    {
      std::lock_guard lock(state_->mutex);
      if (state_->is_held) {
        state_->waiting.push_back(std::move(grant));
        return;
      }
      state_->is_held = true;
    }
    grant(permit_of(state_));
  }

 private:
  struct State {
    std::mutex mutex;
    bool is_held = false;
    std::deque<Grant> waiting;
  };

  static Permit permit_of(const std::shared_ptr<State>& state) {
    return Permit(static_cast<const void*>(state.get()), [state](const void*) { release(state); });
  }

  static void release(const std::shared_ptr<State>& state) {
    Grant next;
    {
      std::lock_guard lock(state->mutex);
      if (state->waiting.empty()) {
        state->is_held = false;
        return;
      }
      next = std::move(state->waiting.front());
      state->waiting.pop_front();
    }
    next(permit_of(state));
  }

  std::shared_ptr<State> state_;
};

}  // namespace vantorix::common
