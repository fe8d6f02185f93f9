#pragma once

#include "common/json/value.h"
#include "common/result.h"
#include "context/permission_authority.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::cloud {

// A window that shows an outside web application rather than the interface: its pages may call
// the core only as the capability grants.
struct OutsideWindow {
  std::string label;
  std::string url;
  std::string title;
  double width = 0;
  double height = 0;
  bool visible = false;
  // Runs at the start of every page of the main frame.
  std::string init_script;
  // Added to the permission authority at run time, before the window is made.
  context::Capability capability;
};

// What the cloud code asks of the application around it: events to the windows, the tray's
// upload line, the browser, and the windows it touches (the library window "main" and the
// hidden sign-in window). Window acts run on the main thread: called from there they act at once,
// from another thread they wait for the main thread.
// Thread-safe.
class CloudShell {
 public:
  virtual ~CloudShell() = default;
  // To every window; a failure to deliver is dropped.
  virtual void emit(std::string_view event, const common::json::Value& payload) = 0;
  // Stores the tray's "Uploads go to: " label (none: no such line) and rebuilds the menu.
  virtual void show_upload_destination(std::optional<std::string> label) = 0;
  virtual bool window_exists(std::string_view label) = 0;
  virtual common::Result<void> close_window(std::string_view label) = 0;
  // Creates the window, hidden or shown; fails with the shell's reason.
  virtual common::Result<void> open_outside_window(const OutsideWindow& window) = 0;
  virtual common::Result<void> show_window(std::string_view label) = 0;
  virtual common::Result<void> hide_window(std::string_view label) = 0;
  virtual common::Result<void> focus_window(std::string_view label) = 0;
  // Queues the script text for the window's page; its result is never read.
  virtual common::Result<void> eval_script(std::string_view label, std::string_view script) = 0;
  // Removes every kind of the window's website data, of any age, from its own data store.
  virtual common::Result<void> remove_website_data(std::string_view label) = 0;
  // Opens the address in the desktop's default browser.
  virtual common::Result<void> open_in_browser(const std::string& url) = 0;
  // Runs the work on the pool for blocking work and returns at once; the cloud state outlives it.
  virtual void run_in_background(std::function<void()> work) = 0;
};

}  // namespace vantorix::cloud
