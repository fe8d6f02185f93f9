#pragma once

#include "support/child_process.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::test_support {

struct WaylandDesktopOptions {
  int width = 1920;
  int height = 1080;
  // Whether the portal's wlroots backend reaches the compositor through the screencopy relay. On a
  // compositor that renders in software the backend without it answers every screen-cast Start
  // with an error: a real portal that fails.
  bool relays_screencopy = true;
  // Instead of the wlroots portal, a stand-in of the ScreenCast portal that shares a PipeWire
  // source of the frame pattern whose buffers carry the cursor's position as metadata, as the
  // portals of GNOME and KDE send it (the wlroots one sends none). Its Start calls are counted
  // as chooser_runs().
  bool sends_cursor_metadata = false;
};

// A Wayland desktop of a test's own, started by start() and ended, every process of it, by stop()
// or when the object goes: a private D-Bus session bus, PipeWire and WirePlumber, a headless sway
// (as an unprivileged user when the test runs as root, since sway refuses root), and the desktop
// portal with its wlroots backend, whose output chooser picks the headless output without asking
// and counts its runs. While it runs, this process is a client of it: WAYLAND_DISPLAY,
// XDG_RUNTIME_DIR (a folder of mode 0700 of its own), DBUS_SESSION_BUS_ADDRESS and
// XDG_CURRENT_DESKTOP name it, DISPLAY is unset; stop() puts them back as they were.
// Thread rule: one thread at a time (it changes this process's environment).
class WaylandDesktop {
 public:
  WaylandDesktop() = default;
  WaylandDesktop(const WaylandDesktop&) = delete;
  WaylandDesktop& operator=(const WaylandDesktop&) = delete;
  ~WaylandDesktop() { stop(); }

  // Why the desktop cannot be had on this machine (a program missing); none when it can.
  static std::optional<std::string> missing_program();

  // Starts every part and waits until each one answers. Returns an error text, or the empty string
  // on success; after an error, what had started is stopped.
  std::string start(const WaylandDesktopOptions& options = {});
  // Ends every process of the desktop, those the bus started for it included, and removes its folders.
  void stop();

  // Shows a full-screen window drawing the frame pattern at `frames_per_second`; returns once its
  // first frame is on screen. Error text, or the empty string.
  std::string show_pattern(int frames_per_second);

  // Runs a sway command (as `swaymsg` would, e.g. "output HEADLESS-1 disable"); its answer.
  std::string sway_command(const std::string& command) const;

  // How often the portal's output chooser ran: how often a person would have been asked.
  int chooser_runs() const;
  // From now on the chooser answers as a person who declines; `accept_choices` undoes it.
  void decline_choices() const;
  void accept_choices() const;

  // Processes of this desktop still running (started by it, or by its processes), this one aside.
  std::vector<pid_t> processes_left() const;

  // The processor time (user + system) used so far by the portal, its wlroots backend, PipeWire
  // and WirePlumber: the work a recording through the portal makes them do, which a recorder that
  // copies the screen itself does in its own process.
  std::chrono::duration<double> portal_cpu_time() const;

  const std::string& wayland_display() const { return wayland_display_; }
  const std::filesystem::path& runtime_folder() const { return runtime_folder_; }

 private:
  std::string start_parts(const WaylandDesktopOptions& options);
  // Starts `arguments` with its output appended to `log_name` in the desktop's folder.
  ChildProcess& launch(const std::string& log_name, const std::vector<std::string>& arguments);
  std::string start_bus();
  std::string start_sway(const WaylandDesktopOptions& options);
  std::string start_wlroots_portal(const WaylandDesktopOptions& options);
  std::string write_portal_configuration();
  std::string start_cursor_metadata_portal(const WaylandDesktopOptions& options);
  void set_environment(const std::string& name, const std::optional<std::string>& value);

  std::list<ChildProcess> processes_;  // in start order; a list keeps each one where it is
  // The portal, its backend, PipeWire and WirePlumber; they point into processes_.
  std::vector<ChildProcess*> portal_path_;
  std::filesystem::path folder_;          // logs, configuration, the chooser's answer and count
  std::filesystem::path runtime_folder_;  // XDG_RUNTIME_DIR of the session's processes
  std::filesystem::path sway_folder_;     // sway's own, owned by the user it runs as
  std::filesystem::path sway_socket_;
  std::string wayland_display_;
  std::string marker_;
  std::map<std::string, std::optional<std::string>> saved_environment_;
};

}  // namespace vantorix::test_support
