#include "app/web_shell/request_budget.h"

namespace vantorix::app::web_shell {

RequestBudget::Connection& RequestBudget::Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    release();
    budget_ = std::move(other.budget_);
  }
  return *this;
}

void RequestBudget::Connection::release() {
  if (budget_) budget_->connections_.fetch_sub(1);
  budget_.reset();
}

RequestBudget::Connection RequestBudget::open_connection() {
  std::size_t open = connections_.load();
  do {
    if (open >= limits_.max_connections) return Connection();
  } while (!connections_.compare_exchange_weak(open, open + 1));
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
    if (more > limit || held > limit - more) return false;
  } while (!budget_->bytes_in_flight_.compare_exchange_weak(held, held + more));
  bytes_ += more;
  return true;
}

void RequestBudget::BodyBytes::release() {
  if (budget_ && bytes_ > 0) budget_->bytes_in_flight_.fetch_sub(bytes_);
  bytes_ = 0;
}

}  // namespace vantorix::app::web_shell
