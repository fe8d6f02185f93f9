#pragma once

#include "platform/process_launcher.h"
#include "platform/system_settings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::platform::linux {

// Whether a program of that name is on PATH.
using ProgramLookup = std::function<bool(std::string_view program)>;

// The command that opens the settings application of this desktop (XDG_CURRENT_DESKTOP, a
// ":"-separated list) at the page nearest to the pane: GNOME's control center and KDE's system
// settings by their page names, Xfce's settings managers; on another desktop the first of those
// that is installed. None when no settings application is installed. X11 grants capture to every
// client, so the nearest page is where the device or input is set up.
std::optional<std::vector<std::string>> settings_command(PrivacyPane pane, std::string_view current_desktops,
                                                         const ProgramLookup& is_installed);

// The desktop's settings application, started through the launcher.
// Thread-safe.
class DesktopSettingsApplication final : public SystemSettings {
 public:
  // `current_desktops` as XDG_CURRENT_DESKTOP gives it; empty when unset.
  DesktopSettingsApplication(std::shared_ptr<ProcessLauncher> launcher, std::string current_desktops,
                             ProgramLookup is_installed)
      : launcher_(std::move(launcher)),
        current_desktops_(std::move(current_desktops)),
        is_installed_(std::move(is_installed)) {}

  common::Result<void> open(PrivacyPane pane) override;

 private:
  std::shared_ptr<ProcessLauncher> launcher_;
  std::string current_desktops_;
  ProgramLookup is_installed_;
};

// Looks the program up on PATH (GLib's g_find_program_in_path).
bool is_program_on_path(std::string_view program);

}  // namespace vantorix::platform::linux
