/*
 * Keeps clipboard writes in memory, one list for each kind of content. A write first checks for a
 * scripted failure and only then records what it was given, all under one lock. The observers
 * return copies, so later writes do not change a list already fetched.
 */
#include "platform/fake/fake_clipboard.h"

#include <utility>

namespace vantorix::platform::fake {

common::Result<void> FakeClipboard::copy_files(std::span<const std::filesystem::path> files) {
  auto state = state_.lock_ignoring_poison();
  // The exchange clears the reason as it is reported, so one write fails and the next succeeds.
  // Files, texts and images share this single reason.
  if (state->next_failure) return common::AppError::message(*std::exchange(state->next_failure, std::nullopt));
  // Builds owned paths from the span, which may not outlive the call.
  state->writes.emplace_back(files.begin(), files.end());
  return {};
}

common::Result<void> FakeClipboard::copy_text(std::string_view text) {
  auto state = state_.lock_ignoring_poison();
  if (state->next_failure) return common::AppError::message(*std::exchange(state->next_failure, std::nullopt));
  state->texts.emplace_back(text);
  return {};
}

common::Result<void> FakeClipboard::copy_image(const Image& image) {
  auto state = state_.lock_ignoring_poison();
  if (state->next_failure) return common::AppError::message(*std::exchange(state->next_failure, std::nullopt));
  state->images.push_back(image);
  return {};
}

// A second call before any write replaces the first reason; failures do not queue up.
void FakeClipboard::fail_next(std::string reason) { state_.lock_ignoring_poison()->next_failure = std::move(reason); }

std::vector<std::vector<std::filesystem::path>> FakeClipboard::writes() const {
  return state_.lock_ignoring_poison()->writes;
}

}  // namespace vantorix::platform::fake

namespace vantorix::platform::fake {

std::vector<std::string> FakeClipboard::texts() const { return state_.lock_ignoring_poison()->texts; }

std::vector<Image> FakeClipboard::images() const { return state_.lock_ignoring_poison()->images; }

}  // namespace vantorix::platform::fake
