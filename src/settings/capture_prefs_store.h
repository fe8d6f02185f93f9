#pragma once

#include "common/result.h"
#include "settings/area_selection.h"
#include "settings/capture_prefs.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace vantorix::settings {

// The sentence of every write while the store's lock is poisoned.
inline constexpr std::string_view kCaptureSettingsUnavailable = "Capture settings are unavailable";

// A drag of the recorder bar is a stream of moves; only the position it rests at is written.
inline constexpr std::chrono::milliseconds kBarWriteDelay{500};

struct CapturePrefsStoreOptions {
  using FileWrite = std::function<common::Result<void>(const std::filesystem::path&, const CapturePrefs&)>;

  // How long a delayed write waits for further changes.
  std::chrono::milliseconds write_delay = kBarWriteDelay;
  // How the prefs reach the file; tests observe or slow down the writes through it.
  FileWrite write = write_capture_areas;
};

// The live capture preferences, shared by the capture-settings commands, the area picker and
// the recorder bar, and written to `capture-prefs.json` whenever they change.
//
// Every change advances `generation` under the store's own lock. Explicit changes are written at
// once under that lock, so the file's writes come in the order of the changes. Bar moves are
// written by the store's short-lived writer thread once no further change came for
// `write_delay`, and only if no later change advanced the generation meanwhile (that change was
// written or scheduled itself and carries the newer state). `saved` turns true once the file was
// read at start-up or a write was made or scheduled, and never back.
//
// Thread-safe: the writer thread takes only the store's own lock, so callers may hold the
// registry's guard of the store while they call it. A handle: moving it keeps the state and the
// writer where they are. Destroying it writes a pending bar move at once, then joins the writer.
class CapturePrefsStore {
 public:
  // `loaded`: the prefs read from `file` at start-up (saved true), or none when it could not be
  // read (all defaults, saved false).
  CapturePrefsStore(std::filesystem::path file, std::optional<CapturePrefs> loaded,
                    CapturePrefsStoreOptions options = {});
  CapturePrefsStore(CapturePrefsStore&&) noexcept;
  CapturePrefsStore& operator=(CapturePrefsStore&&) noexcept;
  CapturePrefsStore(const CapturePrefsStore&) = delete;
  CapturePrefsStore& operator=(const CapturePrefsStore&) = delete;
  ~CapturePrefsStore();

  // The store of `capture-prefs.json` in the data folder; never fails and never writes.
  static CapturePrefsStore load(const std::filesystem::path& data_folder, CapturePrefsStoreOptions options = {});

  const std::filesystem::path& file() const;
  bool saved() const;
  std::uint64_t generation() const;

  // A copy of the prefs; the defaults while the lock is poisoned.
  CapturePrefs snapshot() const;

  // Applies `change` and writes the file at once. A failed change ends there: what it changed
  // stays in memory, nothing is written. A failed write also keeps the change in memory, leaves
  // `saved` as it was and is returned. A poisoned lock gives kCaptureSettingsUnavailable.
  common::Result<void> change_and_write(const std::function<common::Result<void>(CapturePrefs&)>& change);

  // Applies `change` and schedules the write; write failures are dropped (the next change writes
  // again). A poisoned lock gives kCaptureSettingsUnavailable.
  common::Result<void> change_and_write_later(const std::function<void(CapturePrefs&)>& change);

  // Stores where the recorder bar rests on the display of `key`, with a delayed write; nothing
  // happens when the stored position is exactly this one.
  common::Result<void> remember_bar_position(std::string_view key, BarPosition position);

 private:
  class State;
  std::unique_ptr<State> state_;
};

}  // namespace vantorix::settings
