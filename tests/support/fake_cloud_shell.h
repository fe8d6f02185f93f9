/*
 * Records in memory what the cloud code asks of its shell, so that a test can wait for it and
 * check it. The calls append to lists under one mutex, and those a test is likely to wait for also
 * wake wait_for(), which tests its condition again. The readers return copies, so recording can go
 * on meanwhile. Window calls depend on a set of existing labels, filled by add_window() or by
 * opening a window.
 */
#pragma once

#include "cloud/cloud_shell.h"
#include "common/json/json.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vantorix::test_support {

// The application around the cloud code, as a record: events, tray labels, windows, scripts
// and opened addresses; background work runs on threads the shell joins when it goes.
// Thread-safe.
class FakeCloudShell final : public cloud::CloudShell {
 public:
  // Joins while all members are still alive, because running work may call back into the shell.
  ~FakeCloudShell() override { join_background(); }

  // Waits for every piece of background work to end; call it before the state the work uses goes.
  void join_background() {
    // The threads are moved out under the lock but joined when this vector is destroyed, after the
    // lock is released. Joining under the lock would deadlock with work that calls emit() or
    // another locking method.
    std::vector<std::jthread> work;
    {
      std::lock_guard lock(mutex_);
      work = std::move(background_);
    }
  }

  // The payload is kept as compact JSON text, so a test can compare it as a string.
  void emit(std::string_view event, const common::json::Value& payload) override {
    std::lock_guard lock(mutex_);
    events_.emplace_back(std::string(event), common::json::to_compact(payload));
    changed_.notify_all();
  }
  void show_upload_destination(std::optional<std::string> label) override {
    std::lock_guard lock(mutex_);
    destinations_.push_back(std::move(label));
  }
  bool window_exists(std::string_view label) override {
    std::lock_guard lock(mutex_);
    return windows_.contains(std::string(label));
  }
  common::Result<void> close_window(std::string_view label) override {
    // The label is already in the text, so act() records it as it stands. The erase runs only when
    // the window exists.
    return act("close " + std::string(label), label, [&] { windows_.erase(std::string(label)); });
  }
  common::Result<void> open_outside_window(const cloud::OutsideWindow& window) override {
    std::lock_guard lock(mutex_);
    // A refusal comes before any recording, so it leaves no window and no act behind.
    if (refuses_windows_) return common::AppError::message("the desktop refused the window");
    opened_.push_back(window);
    windows_.insert(window.label);
    // A hidden window labelled "login" is recorded as "create hidden login".
    acts_.push_back(std::string("create ") + (window.visible ? "shown " : "hidden ") + window.label);
    changed_.notify_all();
    return {};
  }
  common::Result<void> show_window(std::string_view label) override { return act("show", label); }
  common::Result<void> hide_window(std::string_view label) override { return act("hide", label); }
  common::Result<void> focus_window(std::string_view label) override { return act("focus", label); }
  // The script is stored and not run; a label without a window gives an error and no record.
  common::Result<void> eval_script(std::string_view label, std::string_view script) override {
    std::lock_guard lock(mutex_);
    if (!windows_.contains(std::string(label)))
      return common::AppError::message("No window labelled " + std::string(label));
    scripts_.emplace_back(std::string(script));
    changed_.notify_all();
    return {};
  }
  common::Result<void> remove_website_data(std::string_view label) override { return act("remove-data", label); }
  common::Result<void> open_in_browser(const std::string& url) override {
    std::lock_guard lock(mutex_);
    if (refuses_browser_) return common::AppError::message("no browser");
    browser_.push_back(url);
    changed_.notify_all();
    return {};
  }
  void run_in_background(std::function<void()> work) override {
    std::lock_guard lock(mutex_);
    // The thread starts at once, but work that calls a locking method waits until this one has
    // returned.
    background_.emplace_back(std::move(work));
  }

  // Makes a window exist without an entry in acts() or opened().
  void add_window(std::string label) {
    std::lock_guard lock(mutex_);
    windows_.insert(std::move(label));
  }
  void refuse_windows() {
    std::lock_guard lock(mutex_);
    refuses_windows_ = true;
  }
  void refuse_browser() {
    std::lock_guard lock(mutex_);
    refuses_browser_ = true;
  }
  std::vector<std::pair<std::string, std::string>> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  // Counts events by their exact name and ignores the payloads.
  std::size_t count_of(std::string_view event) const {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const auto& [name, payload] : events_) count += name == event ? 1 : 0;
    return count;
  }
  std::vector<std::optional<std::string>> destinations() const {
    std::lock_guard lock(mutex_);
    return destinations_;
  }
  std::vector<std::string> acts() const {
    std::lock_guard lock(mutex_);
    return acts_;
  }
  std::vector<std::string> scripts() const {
    std::lock_guard lock(mutex_);
    return scripts_;
  }
  std::vector<cloud::OutsideWindow> opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
  }
  std::vector<std::string> browser() const {
    std::lock_guard lock(mutex_);
    return browser_;
  }
  // Waits until the condition on the shell holds, at most `within`.
  template <class Condition>
  bool wait_for(Condition condition, std::chrono::milliseconds within = std::chrono::seconds(30)) {
    std::unique_lock lock(mutex_);
    // The condition usually calls the readers, which lock the same non-recursive mutex, so it must
    // run unlocked. The lock is taken again because the wait needs it held. At the time-out the
    // condition is tested once more, and that answer is returned.
    return changed_.wait_for(lock, within, [&] {
      lock.unlock();
      const bool holds = condition();
      lock.lock();
      return holds;
    });
  }

 private:
  // An operation without a space gets the label added: "show" for "main" becomes "show main",
  // while "close main" stays as it is. `then` runs under the lock, so it must not call the shell's
  // locking methods.
  common::Result<void> act(std::string op, std::string_view label, const std::function<void()>& then = {}) {
    std::lock_guard lock(mutex_);
    if (!windows_.contains(std::string(label)))
      return common::AppError::message("No window labelled " + std::string(label));
    acts_.push_back(op + (op.find(' ') == std::string::npos ? " " + std::string(label) : ""));
    if (then) then();
    changed_.notify_all();
    return {};
  }

  // Guards the lists, the window set, the threads and the flags; mutable so that const readers can
  // lock it.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::pair<std::string, std::string>> events_;
  std::vector<std::optional<std::string>> destinations_;
  // The labels that exist now; opened_ keeps its entries after a window closes.
  std::set<std::string> windows_;
  std::vector<std::string> acts_;
  std::vector<std::string> scripts_;
  std::vector<cloud::OutsideWindow> opened_;
  std::vector<std::string> browser_;
  // A finished thread stays here until join_background() takes it out.
  std::vector<std::jthread> background_;
  bool refuses_windows_ = false;
  bool refuses_browser_ = false;
};

}  // namespace vantorix::test_support
