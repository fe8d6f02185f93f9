/*
 * Keeps the waiting connections in a map under one mutex; leave and drop_oldest both erase under
 * it, so just one of them gets each entry.
 */
#include "common/waiting_heads.h"

#include <utility>

namespace vantorix::common {

WaitingHeads::Entry& WaitingHeads::Entry::operator=(Entry&& other) noexcept {
  if (this != &other) {
    (void)leave();
    heads_ = std::move(other.heads_);
    id_ = other.id_;
  }
  return *this;
}

bool WaitingHeads::Entry::leave() {
  // The shared pointer keeps the list, and so its mutex, alive until the lock is released.
  const std::shared_ptr<WaitingHeads> heads = heads_.lock();
  heads_.reset();
  const std::uint64_t id = std::exchange(id_, 0);
  // Nothing entered, or a list that is gone, pushed nobody out.
  if (!heads || id == 0) return true;
  std::lock_guard lock(heads->mutex_);
  return heads->waiting_.erase(id) == 1;
}

WaitingHeads::Entry WaitingHeads::enter(Drop drop) {
  std::lock_guard lock(mutex_);
  const std::uint64_t id = next_id_++;
  waiting_.emplace(id, std::move(drop));
  // The list must be owned by a shared_ptr; otherwise this pointer is empty and leave takes
  // nothing out.
  return Entry(weak_from_this(), id);
}

bool WaitingHeads::drop_oldest() {
  Drop drop;
  {
    std::lock_guard lock(mutex_);
    if (waiting_.empty()) return false;
    drop = std::move(waiting_.begin()->second);
    waiting_.erase(waiting_.begin());
  }
  if (drop) drop();
  return true;
}

void WaitingHeads::keep_at_most(std::size_t count) {
  while (size() > count && drop_oldest()) {
  }
}

std::size_t WaitingHeads::size() const {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

}  // namespace vantorix::common
