#pragma once

#include "common/guarded.h"
#include "common/result.h"
#include "settings/capture.h"
#include "settings/capture_stack_changed.h"
#include "settings/stack_settings.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vantorix::screenshots {

inline constexpr std::string_view kPreviewStackUnavailable = "The preview stack is unavailable";
inline constexpr std::size_t kMaxStackCards = 4;
inline constexpr std::size_t kMaxRecentCaptures = 5;
inline constexpr std::uint32_t kMaxAutoDismissSeconds = 600;

// What the capture stack's one mutex guards.
struct StackFields {
  // The content height the stack window last reported, in points; memory only.
  std::optional<double> requested_height;
  std::vector<settings::StackCard> cards;  // oldest first, at most 4 after every push
  settings::RecentCaptures recent;         // newest first, at most 5
  // The display the window is placed on; none until the first push.
  std::optional<std::uint32_t> stack_display;
  settings::StackSettings settings;
  bool collapsed = false;
};

// Managed state: the floating stack of capture cards and the recent captures, with the stack's
// settings and collapsed flag, kept in three files of the data folder.
// Thread-safe: one mutex over the fields; the data folder is fixed and read without it.
class CaptureStack {
 public:
  using synchronisation = common::SynchronisesItself;

  // Reads `recent-captures.json` (its first 5 entries), `capture-stack.json` (auto-dismiss held
  // to 600) and `capture-stack-state.json`; a missing or malformed file gives the defaults and is
  // left as it is. Never fails.
  static CaptureStack load(const std::filesystem::path& data_folder);

  const std::filesystem::path& data_folder() const { return data_folder_; }
  // The fields behind their mutex. A poisoned lock (a holder left by an exception) makes every
  // operation fail with stack_unavailable().
  common::Guarded<StackFields>& guarded() { return *fields_; }

 private:
  CaptureStack(std::filesystem::path data_folder, StackFields fields);

  std::filesystem::path data_folder_;
  std::unique_ptr<common::Guarded<StackFields>> fields_;
};

// "The preview stack is unavailable".
common::AppError stack_unavailable();

// What the stack window shows, copied from the locked fields.
settings::CaptureStackChanged stack_view(const StackFields& fields);

// Rewrites `recent-captures.json` with the list; a failure leaves the old file and is logged, the
// stack's state having changed all the same.
void save_recent_captures(const std::filesystem::path& data_folder, const settings::RecentCaptures& recent);

}  // namespace vantorix::screenshots
