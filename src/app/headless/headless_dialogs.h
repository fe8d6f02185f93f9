#pragma once

#include "platform/dialogs.h"
#include "platform/private_line_file.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::app::headless {

inline constexpr std::string_view kApplicationClosing = "the application is closing";

// The file panels of the headless host: each panel shown is one "dialog" line of the host log,
// and the answer is whatever the control endpoint's "dialog-answer" gives, for the panel waiting
// longest, or for the next panel when none waits. Answers and panels pair up in order.
// Thread-safe: panels block their callers (on the pool for blocking work) until answered or
// closed; answer() and close() come from the main thread.
class HeadlessDialogs final : public platform::Dialogs {
 public:
  // `log` may be null (no host log); it is shared with the host that writes the other lines.
  explicit HeadlessDialogs(std::shared_ptr<platform::PrivateLineFile> log) : log_(std::move(log)) {}

  common::Result<platform::DialogAnswer> choose_folder(const platform::FolderDialogOptions& options) override;
  common::Result<platform::DialogAnswer> choose_save_location(const platform::SaveDialogOptions& options) override;
  common::Result<platform::DialogAnswer> choose_file(const platform::OpenDialogOptions& options) override;

  // The user's choice for one panel: the paths picked, none (or an empty list) for cancel. A path
  // that is not absolute is no local file.
  void answer(std::optional<std::vector<std::string>> paths);

  // Every waiting panel, and every later one, goes away without an answer: the application is
  // ending and nobody will answer them.
  void close();

 private:
  common::Result<platform::DialogAnswer> wait_for_answer();

  std::shared_ptr<platform::PrivateLineFile> log_;
  std::mutex mutex_;  // guards the members below
  std::condition_variable changed_;
  std::deque<platform::DialogAnswer> answers_;
  std::uint64_t next_ticket_ = 0;  // of the next panel shown
  std::uint64_t serving_ = 0;      // the panel whose turn it is
  bool is_closed_ = false;
};

}  // namespace vantorix::app::headless
