/*
 * Simulates probing, remuxing, copying and converting media with real files on disk and a table of
 * stated facts. set_facts() fills the table, probe() reads it, and the writing operations carry
 * the source's entry over to the file they write, so a result can be probed or processed in turn.
 * copy() and convert() share write_copy(). Each attempt is logged before its checks, and a
 * scripted failure is used up by the call that meets it.
 */
#include "platform/fake/fake_media_files.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace vantorix::platform::fake {

common::Result<MediaFacts> FakeMediaFiles::probe(const std::filesystem::path& file) {
  auto state = state_.lock_ignoring_poison();
  auto found = state->facts.find(file);
  if (found == state->facts.end()) return common::AppError::message("not a media file: " + file.string());
  return found->second;
}

common::Result<void> FakeMediaFiles::remux(const std::filesystem::path& source,
                                           const std::filesystem::path& destination, std::span<const MediaRange> kept,
                                           std::stop_token stop) {
  auto state = state_.lock_ignoring_poison();
  // Logged first, so that failed and stopped remuxes are listed as well.
  state->remuxes.push_back({source, destination, {kept.begin(), kept.end()}});
  // The exchange empties the slot, so the following remux works again. This comes before the stop
  // check: a call that was already stopped still uses up the scripted failure.
  if (state->next_remux_failure)
    return common::AppError::message(*std::exchange(state->next_remux_failure, std::nullopt));
  if (stop.stop_requested()) return common::AppError::message("the copy was stopped");
  auto found = state->facts.find(source);
  if (found == state->facts.end()) return common::AppError::message("not a media file: " + source.string());
  MediaFacts copied = found->second;
  copied.is_fragmented = false;
  // With no ranges the source's duration stands. Otherwise the lengths are added up: ranges 0 to 2
  // and 5 to 8 give 2 + 3 = 5.
  if (!kept.empty()) {
    copied.duration = {};
    for (const MediaRange& range : kept) copied.duration += range.end - range.start;
  }
  // The suffix goes after the full name, so out.mp4 becomes out.mp4.fake-remux in the same
  // directory and the rename stays within one file system. A failed copy leaves the destination as
  // it was.
  const std::filesystem::path temporary = destination.string() + ".fake-remux";
  std::error_code error;
  std::filesystem::copy_file(source, temporary, std::filesystem::copy_options::overwrite_existing, error);
  if (!error) std::filesystem::rename(temporary, destination, error);
  if (error) return common::AppError::message(error.message());
  // Reached after the rename succeeded, so a failed remux leaves the destination's facts
  // unchanged.
  state->facts[destination] = copied;
  return {};
}

common::Result<void> FakeMediaFiles::copy(const std::filesystem::path& source, const std::filesystem::path& target,
                                          std::stop_token stop, const CopyProgressCallback& progress) {
  return write_copy("copy", "", source, target, std::move(stop), progress);
}

common::Result<void> FakeMediaFiles::convert(const std::filesystem::path& source, const std::filesystem::path& target,
                                             VideoContainer, std::stop_token stop,
                                             const CopyProgressCallback& progress) {
  // The requested container is ignored. The prefix is 10 bytes long, so a 10-byte source gives a
  // 20-byte target; progress counts source bytes and reports 10 and 10, where copy() with its
  // empty prefix reports 10 and 0.
  return write_copy("convert", "converted:", source, target, std::move(stop), progress);
}

common::Result<void> FakeMediaFiles::write_copy(std::string_view operation, std::string_view prefix,
                                                const std::filesystem::path& source,
                                                const std::filesystem::path& target, std::stop_token stop,
                                                const CopyProgressCallback& progress) {
  // Filled under the lock and written after it is released.
  std::string bytes;
  {
    auto state = state_.lock_ignoring_poison();
    state->copies.push_back(std::string(operation) + " " + source.string());
    if (state->next_copy_failure)
      return common::AppError::message(*std::exchange(state->next_copy_failure, std::nullopt));
    if (stop.stop_requested()) return common::AppError::message(std::string(kCopyStopped));
    std::ifstream in(source, std::ios::binary);
    if (!in) return common::AppError::message("No such file or directory");
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (auto found = state->facts.find(source); found != state->facts.end()) state->facts[target] = found->second;
  }
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out << prefix << bytes;
  if (!out) return common::AppError::message("No space left on device");
  // The callback runs with no lock held: it may look at this fake again.
  if (progress) progress(CopyProgress{bytes.size(), prefix.empty() ? 0 : bytes.size()});
  return {};
}

void FakeMediaFiles::fail_next_copy(std::string description) {
  // One slot, not a queue: a second call before the next copy replaces the first description.
  state_.lock_ignoring_poison()->next_copy_failure = std::move(description);
}

std::vector<std::string> FakeMediaFiles::copies() const { return state_.lock_ignoring_poison()->copies; }

void FakeMediaFiles::set_facts(const std::filesystem::path& file, MediaFacts facts) {
  // Paths are compared as spelled, without looking at the disk, so ./a.mp4 and a.mp4 are separate
  // entries.
  state_.lock_ignoring_poison()->facts[file] = facts;
}

void FakeMediaFiles::fail_next_remux(std::string description) {
  state_.lock_ignoring_poison()->next_remux_failure = std::move(description);
}

std::vector<FakeMediaFiles::Remux> FakeMediaFiles::remuxes() const { return state_.lock_ignoring_poison()->remuxes; }

}  // namespace vantorix::platform::fake
