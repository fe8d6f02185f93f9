#pragma once

#include "app/headless/headless_dialogs.h"
#include "app/host.h"
#include "app/run_events.h"
#include "app/web_shell/shell_services.h"
#include "platform/private_line_file.h"

#include <functional>
#include <memory>
#include <string>

namespace vantorix::app::headless {

// The host without windows on screen: a browser or a test is the web views. Every act towards
// the desktop becomes one JSON line in the host log (when there is one), and what the desktop
// would send arrives at the control endpoint.
// Main thread only, except control(), which is called on a worker and posts to the main thread.
class HeadlessHost final : public Host {
 public:
  // What the desktop's messages reach in the application. All run on the main thread.
  struct Receivers {
    std::function<void(const RunEvent&)> run_event;
    // Fails with the sentence for an unknown label.
    std::function<common::Result<void>(std::string_view label)> close_window;
  };

  // `log` may be null (no host log). `post_main` runs work on the main thread.
  HeadlessHost(std::unique_ptr<platform::PrivateLineFile> log, std::function<void(std::function<void()>)> post_main);

  void set_receivers(Receivers receivers) { receivers_ = std::move(receivers); }
  // The first line: {"op":"ready","port":P,"control":"<token>"}.
  void ready(std::uint16_t port, const std::string& control_token);

  void window_changed(std::string_view op, const WindowRecord& window) override;
  // Also closes the file panels still waiting, since nobody will answer them.
  void exiting() override;

  // The file panels, answered by the control endpoint's "dialog-answer". Thread-safe.
  std::shared_ptr<platform::Dialogs> dialogs() const { return dialogs_; }

  // One act of the control endpoint ("reopen", "exit", …) with its JSON body.
  void control(std::string act, std::string body, std::function<void(web_shell::ControlAnswer)> answer);

 private:
  void log(const common::json::Value& line);

  std::shared_ptr<platform::PrivateLineFile> log_;  // shared with the panels
  std::shared_ptr<HeadlessDialogs> dialogs_;
  std::function<void(std::function<void()>)> post_main_;
  Receivers receivers_;
};

}  // namespace vantorix::app::headless
