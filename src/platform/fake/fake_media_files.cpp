#include "platform/fake/fake_media_files.h"

#include <system_error>
#include <utility>

namespace vantorix::platform::fake {

common::Result<MediaFacts> FakeMediaFiles::probe(const std::filesystem::path& file) {
  auto state = state_.lock_ignoring_poison();
  auto found = state->facts.find(file);
  if (found == state->facts.end()) return common::AppError::message("not a media file: " + file.string());
  return found->second;
}

common::Result<void> FakeMediaFiles::remux(const std::filesystem::path& source, const std::filesystem::path& destination,
                                           std::span<const MediaRange> kept, std::stop_token stop) {
  auto state = state_.lock_ignoring_poison();
  state->remuxes.push_back({source, destination, {kept.begin(), kept.end()}});
  if (state->next_remux_failure) return common::AppError::message(*std::exchange(state->next_remux_failure, std::nullopt));
  if (stop.stop_requested()) return common::AppError::message("the copy was stopped");
  auto found = state->facts.find(source);
  if (found == state->facts.end()) return common::AppError::message("not a media file: " + source.string());
  MediaFacts copied = found->second;
  copied.is_fragmented = false;
  if (!kept.empty()) {
    copied.duration = {};
    for (const MediaRange& range : kept) copied.duration += range.end - range.start;
  }
  const std::filesystem::path temporary = destination.string() + ".fake-remux";
  std::error_code error;
  std::filesystem::copy_file(source, temporary, std::filesystem::copy_options::overwrite_existing, error);
  if (!error) std::filesystem::rename(temporary, destination, error);
  if (error) return common::AppError::message(error.message());
  state->facts[destination] = copied;
  return {};
}

void FakeMediaFiles::set_facts(const std::filesystem::path& file, MediaFacts facts) {
  state_.lock_ignoring_poison()->facts[file] = facts;
}

void FakeMediaFiles::fail_next_remux(std::string description) {
  state_.lock_ignoring_poison()->next_remux_failure = std::move(description);
}

std::vector<FakeMediaFiles::Remux> FakeMediaFiles::remuxes() const { return state_.lock_ignoring_poison()->remuxes; }

}  // namespace vantorix::platform::fake
