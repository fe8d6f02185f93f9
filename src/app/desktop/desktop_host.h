#pragma once

#include "app/desktop/desktop_window.h"
#include "app/desktop/glib_main_queue.h"
#include "app/desktop/web_views.h"
#include "app/host/host_log.h"
#include "app/host/host_shell.h"
#include "app/startup/runtime.h"
#include "app/windows/outside_windows.h"

#include <glib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vantorix::app::desktop {

// The host on a display: each window record is a GTK window whose web view loads the record's
// address, GLib's main loop runs the main thread (the runtime's main queue drains in it), and
// the desktop's file panels, global shortcuts and tray serve the application. With a host log
// it writes the same lines as the headless host. There is no control endpoint.
// Main thread only.
class DesktopHost final : public HostShell, public OutsidePageHost {
 public:
  struct Folders {
    std::filesystem::path web_data;     // the web views' site data (local storage)
    std::filesystem::path web_cache;    // their cache
    std::filesystem::path tray_images;  // where the panel reads the tray icon's image
  };

  // Opens the display (GTK) and the web views' context. Fails when there is no display to open
  // or the folders cannot be made.
  static common::Result<std::unique_ptr<DesktopHost>> open(std::unique_ptr<platform::PrivateLineFile> log,
                                                           Runtime& runtime, const Folders& folders);
  // The application's loopback origin ("http://127.0.0.1:P"), once the server listens and before
  // the first window: its pages alone get the camera.
  void set_origin(std::string origin) { views_.set_origin(std::move(origin)); }
  ~DesktopHost() override;

  void window_changed(std::string_view op, const WindowRecord& window) override;
  void outside_window_changed(std::string_view op, const OutsideWindowRecord& window) override;
  void evaluate_script(std::string_view label, std::string_view script) override;
  void remove_website_data(std::string_view label) override;
  std::optional<MonitorInfo> primary_monitor() const override;
  void exiting() override;
  void restarting() override { log_.act("restart"); }
  void start_dragging(std::string_view label) override;
  common::Result<void> drag_file_out(const WindowRecord& window, const std::filesystem::path& file,
                                     std::span<const std::uint8_t> image) override;
  void ready(std::uint16_t port, const std::string& control_token) override;
  void setup_done() override;
  void set_receivers(HostReceivers receivers) override { receivers_ = std::move(receivers); }
  HostServices services() const override { return services_; }
  void control(std::string act, std::string body, std::function<void(web_shell::ControlAnswer)> answer) override;
  void run_main_loop() override;
  void stop_main_loop() override;

  // Called, on the main thread, when the display's connection is lost: the caller ends the
  // application by its exit path without returning, since nothing of the display can be used
  // any more.
  void set_display_lost(std::function<void()> handler) { display_lost_ = std::move(handler); }

 private:
  DesktopHost(HostLog log, Runtime& runtime, WebViews views, const std::filesystem::path& tray_images);

  HostLog log_;
  GlibMainQueue queue_;
  WebViews views_;
  WindowEvents window_events_;
  HostServices services_;
  HostReceivers receivers_;
  std::function<void()> display_lost_;
  std::map<std::string, std::unique_ptr<DesktopWindow>, std::less<>> windows_;
  GMainLoop* loop_;
};

}  // namespace vantorix::app::desktop
