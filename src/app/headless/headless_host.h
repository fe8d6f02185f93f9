#pragma once

#include "app/headless/headless_dialogs.h"
#include "app/headless/headless_global_shortcuts.h"
#include "app/headless/headless_tray.h"
#include "app/host/host_log.h"
#include "app/host/host_shell.h"
#include "app/startup/runtime.h"
#include "app/windows/outside_windows.h"
#include "platform/private_line_file.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vantorix::app::headless {

// The host without windows on screen: a browser or a test is the web views. Every act towards
// the desktop becomes one JSON line in the host log (when there is one), and what the desktop
// would send arrives at the control endpoint.
// Main thread only, except control(), which is called on a worker and posts to the main thread.
class HeadlessHost final : public HostShell, public OutsidePageHost {
 public:
  // `log` may be null (no host log). The runtime's main loop is the host's loop; it outlives the
  // host.
  HeadlessHost(std::unique_ptr<platform::PrivateLineFile> log, Runtime& runtime);

  void set_receivers(HostReceivers receivers) override { receivers_ = std::move(receivers); }
  // The first line: {"op":"ready","port":P,"control":"<token>"}.
  void ready(std::uint16_t port, const std::string& control_token) override;
  void setup_done() override;
  // The file panels answer the control endpoint's "dialog-answer", the shortcuts its "shortcut"
  // and the tray its "tray-click".
  // The clipboard only writes its host-log lines.
  HostServices services() const override {
    return {dialogs_, logged_shortcuts_, logged_tray_, clipboard_, processes_, opener_};
  }
  void run_main_loop() override;
  void stop_main_loop() override;

  void window_changed(std::string_view op, const WindowRecord& window) override;
  // {"op":…,"label","url","title","visible","width","height","outside":true,"token","initScript"}.
  void outside_window_changed(std::string_view op, const OutsideWindowRecord& window) override;
  // {"op":"eval","label","script"}.
  void evaluate_script(std::string_view label, std::string_view script) override;
  // {"op":"remove-website-data","label"}.
  void remove_website_data(std::string_view label) override;
  // A browser shows the pages: there is no monitor to place windows on.
  std::optional<MonitorInfo> primary_monitor() const override { return std::nullopt; }
  // Also closes the file panels still waiting, since nobody will answer them.
  void exiting() override;
  void restarting() override;
  void start_dragging(std::string_view label) override;
  // {"op":"drag-out","label":…,"path":…,"imageWidth":W,"imageHeight":H}
  common::Result<void> drag_file_out(const WindowRecord& window, const std::filesystem::path& file,
                                     std::span<const std::uint8_t> image) override;

  // One act of the control endpoint ("reopen", "exit", …) with its JSON body.
  void control(std::string act, std::string body, std::function<void(web_shell::ControlAnswer)> answer) override;

 private:
  // "file-drop" {label, type, paths}: files from another application over or on a window.
  web_shell::ControlAnswer drop_files(const common::json::Value& body);
  web_shell::ControlAnswer press_shortcut(const common::json::Value& body);

  HostLog log_;
  std::shared_ptr<HeadlessDialogs> dialogs_;
  std::shared_ptr<HeadlessGlobalShortcuts> shortcuts_;
  std::shared_ptr<platform::GlobalShortcuts> logged_shortcuts_;
  std::shared_ptr<HeadlessTray> tray_;
  std::shared_ptr<platform::Tray> logged_tray_;
  std::shared_ptr<platform::Clipboard> clipboard_;
  std::shared_ptr<platform::ProcessLauncher> processes_;
  std::shared_ptr<platform::Opener> opener_;
  Runtime& runtime_;
  HostReceivers receivers_;
  std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> keep_running_;
  std::optional<boost::asio::signal_set> signals_;
};

}  // namespace vantorix::app::headless
