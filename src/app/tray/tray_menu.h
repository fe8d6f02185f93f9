#pragma once

#include "platform/tray.h"
#include "settings/capture.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::app {

enum class TrayEntryKind {
  Plain,             // an item without accelerator
  Shortcut,          // an item with the user's global shortcut for its action, when usable
  FixedAccelerator,  // an item with the row's own accelerator
  Separator,
  RecentCaptures,  // the "Recent Captures" submenu
};

// One row of the tray menu's fixed table.
struct TrayMenuEntry {
  TrayEntryKind kind;
  std::string_view id;
  std::string_view label;
  std::string_view action;       // the shortcut action's name, for Shortcut rows
  std::string_view accelerator;  // for FixedAccelerator rows
};

inline constexpr std::string_view kUploadsToId = "uploads-to";
inline constexpr std::string_view kRecentCapturesId = "recent-captures";
inline constexpr std::string_view kRecentCaptureIdPrefix = "recent-capture:";
inline constexpr std::size_t kRecentCapturesShown = 5;

// The menu's rows in their order.
inline constexpr std::array<TrayMenuEntry, 20> kTrayMenuTable = {{
    {TrayEntryKind::Shortcut, "open-recorder", "All-In-One", "toggle-recorder", {}},
    {TrayEntryKind::Shortcut, "capture-area", "Capture Area", "capture-area", {}},
    {TrayEntryKind::Shortcut, "capture-previous-area", "Capture Previous Area", "capture-previous-area", {}},
    {TrayEntryKind::Shortcut, "capture-screen", "Capture Fullscreen", "capture-screen", {}},
    {TrayEntryKind::Shortcut, "capture-window", "Capture Window", "capture-window", {}},
    {TrayEntryKind::Shortcut, "scroll-capture", "Scrolling Capture", "scroll-capture", {}},
    {TrayEntryKind::Shortcut, "self-timer", "Self-Timer", "self-timer", {}},
    {TrayEntryKind::Shortcut, "capture-text", "Capture Text (OCR)", "capture-text", {}},
    {TrayEntryKind::Shortcut, "capture-sop", "Rizerer IZE", "capture-sop", {}},
    {TrayEntryKind::Separator, {}, {}, {}, {}},
    {TrayEntryKind::Shortcut, "record-screen", "Record Screen", "record", {}},
    {TrayEntryKind::Plain, "record-gif", "Record GIF…", {}, {}},
    {TrayEntryKind::Plain, "record-studio", "Record in Studio Mode…", {}, {}},
    {TrayEntryKind::Separator, {}, {}, {}, {}},
    {TrayEntryKind::RecentCaptures, kRecentCapturesId, "Recent Captures", {}, {}},
    {TrayEntryKind::Plain, "open-library", "Open Library", {}, {}},
    {TrayEntryKind::Separator, {}, {}, {}, {}},
    {TrayEntryKind::FixedAccelerator, "settings", "Settings…", {}, "CmdOrCtrl+Comma"},
    {TrayEntryKind::Plain, "check-updates", "Check for Updates…", {}, {}},
    {TrayEntryKind::FixedAccelerator, "quit", "Quit Vantorix", {}, "CmdOrCtrl+KeyQ"},
}};

// What the menu shows of the rest of the application.
// Both functions may be called on any thread.
struct TrayMenuSources {
  // The accelerator to show for a shortcut action ("toggle-recorder"): the user's shortcut in
  // its normalised form, none when shortcuts are off or the action has no usable one.
  std::function<std::optional<std::string>(std::string_view action)> shortcut_accelerator;
  // The recent captures whose files still exist, newest first.
  std::function<std::vector<settings::Capture>()> recent_captures;
};

// The whole menu: the "Uploads go to: {name}" line and a separator when a destination is given,
// then the table's rows with the recent captures' submenu (at most five, disabled when empty).
platform::TrayMenu build_tray_menu(const TrayMenuSources& sources,
                                   const std::optional<std::string>& upload_destination);

// "{kind word} · {name}": the title trimmed (else the file's stem), without a leading
// "Vantorix {kind word}", cut to 47 characters and "…" when longer than 48; the kind word alone
// when there is no name.
std::string recent_capture_label(const settings::Capture& capture);

}  // namespace vantorix::app
