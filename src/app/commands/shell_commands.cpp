/*
 * Builds the table rows that bind command names to the shell's own work: its windows, the
 * microphones, privacy settings and restart. A row pairs a name with a function and with
 * descriptors that say where the arguments come from, listed in the order of the function's
 * parameters. Building the table runs none of those functions; it only stores how to call them.
 */
#include "app/commands/shell_commands.h"

#include "app/commands/platform_info.h"
#include "app/dispatch/command_binding.h"
#include "app/links/pending_desktop_link.h"
#include "app/startup/application.h"
#include "app/system/microphones.h"
#include "app/system/sound_capture_status.h"
#include "app/system/privacy_settings.h"
#include "app/system/restart.h"
#include "app/system/system_services.h"
#include "app/windows/companion_windows.h"
#include "app/windows/library_window.h"

#include <optional>
#include <string>

namespace vantorix::app::commands {
namespace {

// A missing projectId stays an empty optional all the way down, so show_library_window is the one
// to decide what no project means.
common::Result<void> show_main(Application& app, std::optional<std::string> project_id) {
  return show_library_window(app, project_id);
}

// Lets a window learn whether another one is still there before it waits for its answer.
bool window_exists(Application& app, std::string label) { return app.windows().exists(label); }

}  // namespace

std::vector<CommandSpec> shell_commands() {
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("platform_info", &platform_info));
  rows.push_back(in_place("show_main", &show_main, application, optional_arg<std::string>("projectId")));
  rows.push_back(in_place("hide_main", &hide_library_window, application));
  rows.push_back(in_place("hide_recorder", &hide_recording_windows, application));
  rows.push_back(
      in_place("show_camera_preview", &show_camera_preview, application, optional_arg<std::string>("deviceId")));
  rows.push_back(in_place("hide_camera_preview", &hide_camera_preview, application));
  rows.push_back(in_place("open_window_picker", &open_window_picker, application));
  rows.push_back(in_place("take_desktop_link", &take_desktop_link, state<PendingDesktopLink>("PendingDesktopLink")));
  // One descriptor serves the three rows below that use the system services, so they cannot drift
  // apart in the name they ask for.
  constexpr auto system_services = service<SystemServices>("SystemServices");
  rows.push_back(in_place("list_microphones", &list_microphones, system_services));
  rows.push_back(in_place("sound_capture_status", &sound_capture_status, system_services));
  rows.push_back(
      in_place("open_privacy_settings", &open_privacy_settings_pane, system_services, arg<std::string>("pane")));
  rows.push_back(in_place("restart_app", &restart_app, application, state<recording::Recorder>("Recorder")));
  rows.push_back(in_place("window_exists", &window_exists, application, arg<std::string>("label")));
  return rows;
}

}  // namespace vantorix::app::commands
