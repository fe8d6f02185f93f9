/*
 * Answers update calls from a script kept in one mutex-guarded state: the setters change it, while
 * check, download and install log themselves there and then answer from it. A test keeps the
 * shared updater, and factory_of hands out owned wrappers that forward to it, so the script and
 * the log outlive any single wrapper.
 */
#include "platform/fake/fake_updater.h"

#include <numeric>

namespace vantorix::platform::fake {
namespace {

// Bridges two kinds of ownership: the factory must return a unique_ptr while the test keeps its
// shared_ptr. Sharing the target also keeps it alive as long as the wrapper.
class ForwardingUpdater final : public Updater {
 public:
  explicit ForwardingUpdater(std::shared_ptr<Updater> target) : target_(std::move(target)) {}
  common::Result<std::optional<ReleaseUpdate>> check() override { return target_->check(); }
  common::Result<std::vector<std::byte>> download(const ReleaseUpdate& update, const ChunkCallback& on_chunk) override {
    return target_->download(update, on_chunk);
  }
  common::Result<void> install(const ReleaseUpdate& update, std::span<const std::byte> verified_archive) override {
    return target_->install(update, verified_archive);
  }

 private:
  std::shared_ptr<Updater> target_;
};

}  // namespace

UpdaterFactory factory_of(std::shared_ptr<Updater> updater) {
  // The settings are ignored, and each call wraps the same updater, so calls made through
  // different wrappers land in one log.
  return [updater](const UpdaterSettings&) -> common::Result<std::unique_ptr<Updater>> {
    return std::unique_ptr<Updater>(std::make_unique<ForwardingUpdater>(updater));
  };
}

common::Result<std::optional<ReleaseUpdate>> FakeUpdater::check() {
  std::unique_lock lock(mutex_);
  state_.calls.push_back("check");
  ++state_.waiting;
  // Waiting gives up the mutex, so the test can still read waiting_checks() and call
  // release_checks(). If nothing is held, the count rises and falls under one lock and no observer
  // sees it.
  released_.wait(lock, [&] { return !state_.is_holding; });
  --state_.waiting;
  // Read after the wait, so a script changed while the check is held decides its answer. A failure
  // takes precedence over an offered update.
  if (state_.check_failure) return common::AppError::message(*state_.check_failure);
  return state_.offered;
}

common::Result<std::vector<std::byte>> FakeUpdater::download(const ReleaseUpdate& update, const ChunkCallback& on_chunk) {
  Download download;
  {
    std::lock_guard lock(mutex_);
    state_.calls.push_back("download " + update.version);
    // Copied so that the callback runs without the lock: a handler may then call back into this
    // object without deadlock, and a new script does not disturb a running download.
    download = state_.download;
  }
  for (const std::size_t chunk : download.chunks) on_chunk(chunk, download.total_bytes);
  if (download.failure) return common::AppError::message(*download.failure);
  // The archive's size comes from the chunks, not from total_bytes: chunks of 3 and 4 give 7
  // bytes.
  const std::size_t total = std::accumulate(download.chunks.begin(), download.chunks.end(), std::size_t{0});
  return std::vector<std::byte>(total, std::byte{0x5a});
}

common::Result<void> FakeUpdater::install(const ReleaseUpdate& update, std::span<const std::byte> verified_archive) {
  std::lock_guard lock(mutex_);
  state_.calls.push_back("install " + update.version + " " + std::to_string(verified_archive.size()) + " bytes");
  if (state_.install_failure) return common::AppError::message(*state_.install_failure);
  return {};
}

void FakeUpdater::offer(std::optional<ReleaseUpdate> update) {
  std::lock_guard lock(mutex_);
  state_.offered = std::move(update);
  // check() tests the failure first, so one left set would hide the offer.
  state_.check_failure.reset();
}

void FakeUpdater::fail_checks(std::string text) {
  std::lock_guard lock(mutex_);
  state_.check_failure = std::move(text);
}

void FakeUpdater::set_download(Download download) {
  std::lock_guard lock(mutex_);
  state_.download = std::move(download);
}

void FakeUpdater::fail_installs(std::string text) {
  std::lock_guard lock(mutex_);
  state_.install_failure = std::move(text);
}

void FakeUpdater::hold_checks() {
  std::lock_guard lock(mutex_);
  state_.is_holding = true;
}

void FakeUpdater::release_checks() {
  {
    std::lock_guard lock(mutex_);
    state_.is_holding = false;
  }
  // Several checks may be waiting, so all are woken; the mutex is already free for them to take.
  released_.notify_all();
}

std::vector<std::string> FakeUpdater::calls() const {
  std::lock_guard lock(mutex_);
  return state_.calls;
}

int FakeUpdater::waiting_checks() const {
  std::lock_guard lock(mutex_);
  return state_.waiting;
}

ReleaseUpdate release_update(std::string version, std::optional<std::string> notes, std::optional<std::string> pub_date) {
  ReleaseUpdate update;
  update.manifest = common::json::Value::object();
  update.manifest.set("version", version);
  if (notes) update.manifest.set("notes", *notes);
  if (pub_date) update.manifest.set("pub_date", *pub_date);
  update.version = std::move(version);
  update.notes = std::move(notes);
  // Uses update.version because `version` has been moved from by now.
  update.archive_url = "https://downloads.example/vantorix-" + update.version + ".tar.gz";
  update.signature = "c2lnbmF0dXJl";
  return update;
}

}  // namespace vantorix::platform::fake
