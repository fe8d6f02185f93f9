/*
 * Records opened addresses and revealed items instead of showing them. Both calls first check one
 * shared failure slot and record their argument only when it is empty.
 */
#include "platform/fake/fake_opener.h"

#include <utility>

namespace vantorix::platform::fake {

common::Result<void> FakeOpener::open_url(const std::string& url) {
  auto state = state_.lock_ignoring_poison();
  // Taking the reason out empties the slot, so one fail_next() fails a single call, whichever of
  // open_url() and reveal() comes first.
  if (state->next_failure) return common::AppError::message(*std::exchange(state->next_failure, std::nullopt));
  state->urls.push_back(url);
  return {};
}

common::Result<void> FakeOpener::reveal(const std::vector<std::filesystem::path>& items) {
  auto state = state_.lock_ignoring_poison();
  if (state->next_failure) return common::AppError::message(*std::exchange(state->next_failure, std::nullopt));
  state->revealed.push_back(items);
  return {};
}

void FakeOpener::fail_next(std::string reason) { state_.lock_ignoring_poison()->next_failure = std::move(reason); }

std::vector<std::string> FakeOpener::opened_urls() const { return state_.lock_ignoring_poison()->urls; }

std::vector<std::vector<std::filesystem::path>> FakeOpener::revealed() const {
  return state_.lock_ignoring_poison()->revealed;
}

}  // namespace vantorix::platform::fake
