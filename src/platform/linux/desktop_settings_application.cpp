/*
 * Picks the command that opens a desktop's settings at the page for a privacy pane, and starts it.
 * A table holds one program per desktop with a page name for each pane; the desktop list chooses
 * the row, and the installed programs decide whether it can be used.
 */
#include "platform/linux/desktop_settings_application.h"

#include <glib.h>

#include <array>

namespace vantorix::platform::linux {
namespace {

constexpr std::string_view kNoSettingsApplication = "no settings application is installed";

struct SettingsApplication {
  std::string_view desktop;  // as XDG_CURRENT_DESKTOP names it
  std::string_view program;
  // The page per pane in PrivacyPane's order; empty: the application's first page.
  std::array<std::string_view, 5> pages;
};

// GNOME 43's panels, KDE Plasma 5's modules, Xfce's dialogs.
constexpr std::array<SettingsApplication, 3> kApplications{{
    {"GNOME", "gnome-control-center", {"keyboard", "sharing", "camera", "microphone", "universal-access"}},
    {"KDE", "systemsettings", {"kcm_keyboard", "", "", "kcm_pulseaudio", "kcm_access"}},
    {"XFCE", "xfce4-settings-manager", {"", "", "", "", ""}},
}};

// Xfce opens each of these pages as a program of its own.
constexpr std::array<std::string_view, 5> kXfcePagePrograms{"xfce4-keyboard-settings", "", "", "",
                                                            "xfce4-accessibility-settings"};

// The value indexes five-entry arrays without a check, so the panes must stay numbered 0 to 4 in
// the order of the pages.
std::size_t index_of(PrivacyPane pane) { return static_cast<std::size_t>(pane); }

std::vector<std::string> command_of(const SettingsApplication& application, PrivacyPane pane,
                                    const ProgramLookup& is_installed) {
  // A missing page program falls through to the settings manager, started without a page.
  if (application.desktop == "XFCE") {
    const std::string_view page_program = kXfcePagePrograms[index_of(pane)];
    if (!page_program.empty() && is_installed(page_program)) return {std::string(page_program)};
  }
  std::vector<std::string> argv{std::string(application.program)};
  if (const std::string_view page = application.pages[index_of(pane)]; !page.empty()) argv.emplace_back(page);
  return argv;
}

// Compares whole entries: "ubuntu:GNOME" is cut into "ubuntu" and "GNOME", while "GNOME-Classic"
// does not match "GNOME".
bool names_desktop(std::string_view current_desktops, std::string_view desktop) {
  std::size_t start = 0;
  while (start <= current_desktops.size()) {
    std::size_t end = current_desktops.find(':', start);
    if (end == std::string_view::npos) end = current_desktops.size();
    if (current_desktops.substr(start, end - start) == desktop) return true;
    // After the last entry this is one past the size, which ends the loop.
    start = end + 1;
  }
  return false;
}

}  // namespace

std::optional<std::vector<std::string>> settings_command(PrivacyPane pane, std::string_view current_desktops,
                                                         const ProgramLookup& is_installed) {
  // The table's order wins over the list's: for "KDE:GNOME" with both installed, GNOME's program
  // is taken.
  for (const auto& application : kApplications) {
    if (names_desktop(current_desktops, application.desktop) && is_installed(application.program)) {
      return command_of(application, pane, is_installed);
    }
  }
  // Reached as well when the desktop is known but its own program is not installed.
  for (const auto& application : kApplications) {
    if (is_installed(application.program)) return command_of(application, pane, is_installed);
  }
  return std::nullopt;
}

common::Result<void> DesktopSettingsApplication::open(PrivacyPane pane) {
  auto argv = settings_command(pane, current_desktops_, is_installed_);
  if (!argv) return common::AppError::message(std::string(kNoSettingsApplication));
  return launcher_->start(*argv);
}

bool is_program_on_path(std::string_view program) {
  // GLib wants a terminated string, which a view need not be, and its result is the caller's to
  // free.
  gchar* found = g_find_program_in_path(std::string(program).c_str());
  const bool is_found = found != nullptr;
  g_free(found);
  return is_found;
}

}  // namespace vantorix::platform::linux
