#include "platform/fake/fake_clipboard.h"

#include <utility>

namespace vantorix::platform::fake {

common::Result<void> FakeClipboard::copy_files(std::span<const std::filesystem::path> files) {
  auto state = state_.lock_ignoring_poison();
  if (state->next_failure) return common::AppError::message(*std::exchange(state->next_failure, std::nullopt));
  state->writes.emplace_back(files.begin(), files.end());
  return {};
}

void FakeClipboard::fail_next(std::string reason) { state_.lock_ignoring_poison()->next_failure = std::move(reason); }

std::vector<std::vector<std::filesystem::path>> FakeClipboard::writes() const {
  return state_.lock_ignoring_poison()->writes;
}

}  // namespace vantorix::platform::fake
