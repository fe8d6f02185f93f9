#include "settings/capture_prefs_store.h"

#include "common/guarded.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>

namespace vantorix::settings {

namespace {

using Clock = std::chrono::steady_clock;

common::AppError unavailable() { return common::AppError::message(std::string(kCaptureSettingsUnavailable)); }

}  // namespace

class CapturePrefsStore::State {
 public:
  State(std::filesystem::path file, std::optional<CapturePrefs> loaded, CapturePrefsStoreOptions options)
      : file_(std::move(file)),
        options_(std::move(options)),
        prefs_(loaded.value_or(CapturePrefs{})),
        saved_(loaded.has_value()) {}
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  ~State() {
    // The writer sees the stop, writes what is pending at once and ends.
    writer_.request_stop();
    if (writer_.joinable()) writer_.join();
  }

  const std::filesystem::path& file() const { return file_; }
  bool saved() const { return saved_.load(); }
  std::uint64_t generation() const { return generation_.load(); }

  CapturePrefs snapshot() {
    auto prefs = prefs_.lock();
    if (prefs.is_poisoned()) return CapturePrefs{};
    return *prefs;
  }

  common::Result<void> change_and_write(const std::function<common::Result<void>(CapturePrefs&)>& change) {
    // Held across the write so that writes reach the file in the order of the changes.
    auto prefs = prefs_.lock();
    if (prefs.is_poisoned()) return unavailable();
    if (auto changed = change(*prefs); !changed) return changed;
    generation_.fetch_add(1);
    if (auto written = options_.write(file_, *prefs); !written) return written;
    saved_.store(true);
    return {};
  }

  common::Result<void> change_and_write_later(const std::function<void(CapturePrefs&)>& change) {
    PendingWrite job;
    {
      auto prefs = prefs_.lock();
      if (prefs.is_poisoned()) return unavailable();
      change(*prefs);
      job.snapshot = *prefs;
      job.generation = generation_.fetch_add(1) + 1;
      saved_.store(true);
    }
    schedule(std::move(job));
    return {};
  }

 private:
  struct PendingWrite {
    CapturePrefs snapshot;
    std::uint64_t generation = 0;
    Clock::time_point due;
  };

  void schedule(PendingWrite job) {
    job.due = Clock::now() + options_.write_delay;
    // Declared first so that a writer that already ended is joined after the mutex is released.
    std::jthread ended;
    std::optional<PendingWrite> unscheduled;
    {
      std::lock_guard lock(pending_mutex_);
      if (!pending_ || pending_->generation < job.generation) pending_ = std::move(job);
      pending_changed_.notify_all();
      if (writer_running_) return;
      ended = std::move(writer_);
      try {
        writer_ = std::jthread([this](std::stop_token stop) { run_writer(stop); });
        writer_running_ = true;
      } catch (const std::system_error&) {
        // No thread to wait with: write now rather than lose the move.
        unscheduled = std::exchange(pending_, std::nullopt);
      }
    }
    if (unscheduled) write_if_current(*unscheduled);
  }

  void run_writer(std::stop_token stop) {
    std::unique_lock lock(pending_mutex_);
    while (pending_) {
      // Each new move pushes the due time back; a stop ends the wait at once.
      while (!stop.stop_requested() && Clock::now() < pending_->due) {
        const auto due = pending_->due;
        pending_changed_.wait_until(lock, stop, due, [&] { return pending_->due != due; });
      }
      PendingWrite job = std::move(*pending_);
      pending_.reset();
      lock.unlock();
      write_if_current(job);
      lock.lock();
    }
    writer_running_ = false;
  }

  void write_if_current(const PendingWrite& job) {
    auto prefs = prefs_.lock();
    if (prefs.is_poisoned() || generation_.load() != job.generation) return;
    // Nobody waits for a delayed write: its failure is dropped, and the next change writes again.
    (void)options_.write(file_, job.snapshot);
  }

  const std::filesystem::path file_;
  const CapturePrefsStoreOptions options_;
  common::Guarded<CapturePrefs> prefs_;
  std::atomic<std::uint64_t> generation_ = 0;
  std::atomic<bool> saved_;

  // The newest scheduled write and whether a writer thread serves it. The writer releases this
  // mutex before it takes the prefs' lock; it is never taken while holding that lock.
  std::mutex pending_mutex_;
  std::condition_variable_any pending_changed_;
  std::optional<PendingWrite> pending_;
  bool writer_running_ = false;
  // Last member: stopped and joined before the state it uses goes.
  std::jthread writer_;
};

CapturePrefsStore::CapturePrefsStore(std::filesystem::path file, std::optional<CapturePrefs> loaded,
                                     CapturePrefsStoreOptions options)
    : state_(std::make_unique<State>(std::move(file), std::move(loaded), std::move(options))) {}

CapturePrefsStore::CapturePrefsStore(CapturePrefsStore&&) noexcept = default;
CapturePrefsStore& CapturePrefsStore::operator=(CapturePrefsStore&&) noexcept = default;
CapturePrefsStore::~CapturePrefsStore() = default;

CapturePrefsStore CapturePrefsStore::load(const std::filesystem::path& data_folder, CapturePrefsStoreOptions options) {
  auto file = data_folder / kCapturePrefsFileName;
  auto loaded = load_capture_prefs(file);
  return CapturePrefsStore(std::move(file), std::move(loaded), std::move(options));
}

const std::filesystem::path& CapturePrefsStore::file() const { return state_->file(); }
bool CapturePrefsStore::saved() const { return state_->saved(); }
std::uint64_t CapturePrefsStore::generation() const { return state_->generation(); }
CapturePrefs CapturePrefsStore::snapshot() const { return state_->snapshot(); }

common::Result<void> CapturePrefsStore::change_and_write(
    const std::function<common::Result<void>(CapturePrefs&)>& change) {
  return state_->change_and_write(change);
}

common::Result<void> CapturePrefsStore::change_and_write_later(const std::function<void(CapturePrefs&)>& change) {
  return state_->change_and_write_later(change);
}

common::Result<void> CapturePrefsStore::remember_bar_position(std::string_view key, BarPosition position) {
  const auto current = snapshot();
  if (auto found = current.bar_positions.find(key); found != current.bar_positions.end() && found->second == position) {
    return {};
  }
  return change_and_write_later(
      [&](CapturePrefs& prefs) { prefs.bar_positions.insert_or_assign(std::string(key), position); });
}

}  // namespace vantorix::settings
