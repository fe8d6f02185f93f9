#pragma once

#include "common/guarded.h"
#include "platform/updater.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::platform::fake {

// An updater that a test scripts: what the next check finds, the chunks a download reports and
// whether it fails, whether an install fails. A check can be held at its start until the test
// lets it go, to overlap calls. It records every call ("check", "download 2.0.0", "install
// 2.0.0 <n bytes>").
// Thread-safe.
class FakeUpdater final : public Updater {
 public:
  struct Download {
    std::vector<std::size_t> chunks;          // lengths reported in order
    std::optional<std::uint64_t> total_bytes;  // the length the server told, if any
    std::optional<std::string> failure;        // fails after the chunks when set
  };

  common::Result<std::optional<ReleaseUpdate>> check() override;
  common::Result<std::vector<std::byte>> download(const ReleaseUpdate& update, const ChunkCallback& on_chunk) override;
  common::Result<void> install(const ReleaseUpdate& update, std::span<const std::byte> verified_archive) override;

  // Script: what every later check answers (an update, none, or a failure's text).
  void offer(std::optional<ReleaseUpdate> update);
  void fail_checks(std::string text);
  void set_download(Download download);
  void fail_installs(std::string text);
  // Checks wait at their start while held; release() lets every waiting and later check go.
  void hold_checks();
  void release_checks();
  // Observe: the calls in order, and how many checks are waiting at their start.
  std::vector<std::string> calls() const;
  int waiting_checks() const;

 private:
  struct State {
    std::optional<ReleaseUpdate> offered;
    std::optional<std::string> check_failure;
    Download download;
    std::optional<std::string> install_failure;
    bool is_holding = false;
    int waiting = 0;
    std::vector<std::string> calls;
  };

  mutable std::mutex mutex_;  // guards state_
  std::condition_variable released_;
  State state_;
};

// A factory whose every updater forwards to `updater` (a test keeps it to script and observe).
UpdaterFactory factory_of(std::shared_ptr<Updater> updater);

// A ReleaseUpdate with the version and notes, and a manifest holding them with "pub_date".
ReleaseUpdate release_update(std::string version, std::optional<std::string> notes = std::nullopt,
                             std::optional<std::string> pub_date = std::nullopt);

}  // namespace vantorix::platform::fake
