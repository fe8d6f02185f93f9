#pragma once

#include "app/tray/tray_menu.h"
#include "platform/tray.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::app {

class Application;

inline constexpr std::string_view kTrayIconId = "vantorix";
inline constexpr std::string_view kTrayTooltip = "Vantorix";
inline constexpr std::string_view kOpenSettingsEvent = "open-settings";
inline constexpr std::string_view kRecentCapturesChangedEvent = "recent-captures-changed";

// What the tray's items do in the rest of the application. Each runs on the main thread and
// drops its own failures: a menu click shows no message.
struct TrayActions {
  std::function<void()> quit;                                                   // the exit path, status 0
  std::function<void(std::optional<std::string_view> mode)> open_recorder_bar;  // "gif", "studio" or none
  std::function<void(std::string_view capture_id)> reopen_capture_card;
  std::function<void(std::string_view action)> handle_global_shortcut;  // as if its keys were pressed
  std::function<void()> check_for_update;                               // starts the check and returns at once
};

// The tray icon once it exists: the desktop's tray, what the menu shows and what it does.
struct TrayLink {
  std::shared_ptr<platform::Tray> tray;
  TrayMenuSources sources;
  TrayActions actions;
};

// Managed state: the organisation uploads go to, shown atop the menu (the account code writes
// it, then calls refresh_tray), and the icon once create_tray_icon made it.
struct TrayState {
  std::optional<std::string> upload_destination;
  std::shared_ptr<const TrayLink> icon;
};

// Registers TrayState (empty) unless it is registered, shows the icon with the first menu, and
// rebuilds the menu on every "recent-captures-changed". Fails when the desktop refuses the icon.
// Main thread only.
common::Result<void> create_tray_icon(Application& app, TrayLink link);

// Rebuilds the menu with the current upload destination on the calling thread and puts it on
// the icon on the main thread, without waiting for that: a caller holding a lock the main
// thread may want cannot deadlock. Nothing happens before the icon exists. Never fails.
// Thread-safe.
void refresh_tray(Application& app);

// A click on the item `id`. Unknown ids (and "uploads-to") do nothing.
// Main thread only.
void handle_menu_event(Application& app, std::string_view id);

// Shows the library window and sends it "open-settings" {"section"}; failures are dropped.
// Main thread only.
void open_settings_section(Application& app, std::string_view section);

}  // namespace vantorix::app
