/*
 * Each move is a real rename into one folder, made under a single lock held for the whole call, so
 * an observer never sees a batch half done.
 */
#include "platform/fake/fake_trash.h"

#include <system_error>
#include <utility>

namespace vantorix::platform::fake {

common::Result<void> FakeTrash::move_to_trash(std::span<const std::filesystem::path> paths) {
  auto state = state_.lock_ignoring_poison();
  state->requested.insert(state->requested.end(), paths.begin(), paths.end());
  // The exchange clears the failure as it is read, so the call after this one works again.
  if (state->next_failure) return common::AppError::message(*std::exchange(state->next_failure, std::nullopt));
  for (const std::filesystem::path& path : paths) {
    // The number keeps equal names apart: with two files already moved, "a.txt" becomes "3 a.txt".
    const std::filesystem::path target =
        folder_ / (std::to_string(state->trashed.size() + 1) + " " + path.filename().string());
    std::error_code error;
    std::filesystem::rename(path, target, error);
    // Paths moved before the failing one stay moved and recorded.
    if (error) return common::AppError::message(error.message());
    state->trashed.push_back(target);
  }
  return {};
}

void FakeTrash::fail_next(std::string description) {
  state_.lock_ignoring_poison()->next_failure = std::move(description);
}

std::vector<std::filesystem::path> FakeTrash::requested() const { return state_.lock_ignoring_poison()->requested; }

std::vector<std::filesystem::path> FakeTrash::trashed() const { return state_.lock_ignoring_poison()->trashed; }

}  // namespace vantorix::platform::fake
