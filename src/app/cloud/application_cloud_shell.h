#pragma once

#include "cloud/cloud_shell.h"
#include "platform/opener.h"

#include <memory>

namespace vantorix::app {

class Application;

// The cloud code's view of the application: events through the hub, the tray's upload line,
// the browser through the host's opener, and window acts run on the main thread (at once when
// called there, else posted and waited for).
// Thread-safe.
class ApplicationCloudShell final : public cloud::CloudShell {
 public:
  // `app` lives for the whole run.
  ApplicationCloudShell(Application& app, std::shared_ptr<platform::Opener> opener)
      : app_(app), opener_(std::move(opener)) {}

  void emit(std::string_view event, const common::json::Value& payload) override;
  void show_upload_destination(std::optional<std::string> label) override;
  bool window_exists(std::string_view label) override;
  common::Result<void> close_window(std::string_view label) override;
  common::Result<void> open_outside_window(const cloud::OutsideWindow& window) override;
  common::Result<void> show_window(std::string_view label) override;
  common::Result<void> hide_window(std::string_view label) override;
  common::Result<void> focus_window(std::string_view label) override;
  common::Result<void> eval_script(std::string_view label, std::string_view script) override;
  common::Result<void> remove_website_data(std::string_view label) override;
  common::Result<void> open_in_browser(const std::string& url) override;
  void run_in_background(std::function<void()> work) override;

 private:
  // Runs the window act on the main thread and gives its result.
  common::Result<void> on_main(std::function<common::Result<void>(Application&)> act);

  Application& app_;
  std::shared_ptr<platform::Opener> opener_;
};

}  // namespace vantorix::app
