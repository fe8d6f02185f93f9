/*
 * Keeps atomic counts of places, newcomers and body bytes: each is raised in a compare-and-swap
 * loop that tests its limit, and lowered when the handle that holds it is released. A place can be
 * given back from two sides, by its connection's end or by a newcomer's push, so it sits in a
 * shared object that both can reach. Handles own the budget jointly, which keeps it alive while
 * they hold a share.
 */
#include "app/web_shell/request_budget.h"

namespace vantorix::app::web_shell {

RequestBudget::Connection& RequestBudget::Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    release();
    share_ = std::move(other.share_);
  }
  return *this;
}

void RequestBudget::Connection::release() {
  if (share_) share_->release();
  share_.reset();
}

void RequestBudget::Connection::Share::release() {
  // The exchange lets just one caller see true, so the count drops once even when a push-out and
  // the connection's end race.
  if (is_held.exchange(false)) budget->connections_.fetch_sub(1);
}

common::WaitingHeads::Entry RequestBudget::Connection::wait_for_head(std::function<void()> close) const {
  if (!share_) return {};
  // Holds the share weakly, so that a waiting entry does not keep the place of a connection that
  // has ended.
  return share_->budget->waiting_heads_->enter([weak = std::weak_ptr<Share>(share_), close = std::move(close)] {
    // A share that is gone has given its place back already.
    if (auto share = weak.lock()) share->release();
    close();
  });
}

bool RequestBudget::take_place() {
  std::size_t open = connections_.load();
  do {
    if (open >= limits_.max_connections) return false;
  } while (!connections_.compare_exchange_weak(open, open + 1));
  return true;
}

RequestBudget::Connection RequestBudget::take_free_place() {
  return take_place() ? Connection(shared_from_this()) : Connection();
}

RequestBudget::Newcomer RequestBudget::admit_newcomer() {
  std::size_t waiting = newcomers_.load();
  do {
    if (waiting >= limits_.max_connections) return Newcomer();
  } while (!newcomers_.compare_exchange_weak(waiting, waiting + 1));
  return Newcomer(shared_from_this());
}

RequestBudget::Newcomer& RequestBudget::Newcomer::operator=(Newcomer&& other) noexcept {
  if (this != &other) {
    release();
    budget_ = std::move(other.budget_);
  }
  return *this;
}

void RequestBudget::Newcomer::release() {
  if (budget_) budget_->newcomers_.fetch_sub(1);
  budget_.reset();
}

RequestBudget::Connection RequestBudget::open_connection() {
  // Each connection pushed out gives its place back before its Drop returns, so the next try
  // finds it free unless another newcomer took it first.
  while (!take_place()) {
    if (!waiting_heads_->drop_oldest()) return Connection();
  }
  return Connection(shared_from_this());
}

RequestBudget::BodyBytes& RequestBudget::BodyBytes::operator=(BodyBytes&& other) noexcept {
  if (this != &other) {
    release();
    budget_ = std::move(other.budget_);
    bytes_ = other.bytes_;
    other.bytes_ = 0;
  }
  return *this;
}

bool RequestBudget::BodyBytes::grow(std::uint64_t more) {
  if (!budget_) return false;
  const std::uint64_t limit = budget_->limits_.max_body_bytes_in_flight;
  std::uint64_t held = budget_->bytes_in_flight_.load();
  do {
    // Testing `more > limit` first keeps `limit - more` from wrapping. With a limit of 100 and 70
    // held, 30 more fit (70 > 70 is false) but 31 do not (70 > 69).
    if (more > limit || held > limit - more) return false;
  } while (!budget_->bytes_in_flight_.compare_exchange_weak(held, held + more));
  bytes_ += more;
  return true;
}

void RequestBudget::BodyBytes::release() {
  if (budget_ && bytes_ > 0) budget_->bytes_in_flight_.fetch_sub(bytes_);
  // `budget_` stays set, unlike in the other handles, so this one can grow again from zero.
  bytes_ = 0;
}

}  // namespace vantorix::app::web_shell
