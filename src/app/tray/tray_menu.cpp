/*
 * Builds the tray menu as plain rows from a fixed table, an optional upload line and two
 * callbacks. The callbacks are asked during the build, so the result is a picture of that moment
 * and later changes need another build. The ids put on the rows are what a click hands back, so
 * they must agree with the click handler.
 */
#include "app/tray/tray_menu.h"

#include "common/json/utf8.h"
#include "common/white_space.h"
#include "library/project/user_text.h"

#include <filesystem>

namespace vantorix::app {

namespace {

using platform::TrayMenuRow;

constexpr std::string_view kProductWord = "Vantorix ";
constexpr std::size_t kLongestName = 48;
constexpr std::string_view kEllipsis = "…";

std::string_view kind_word(settings::CaptureKind kind) {
  switch (kind) {
    case settings::CaptureKind::Screenshot:
      return "Screenshot";
    case settings::CaptureKind::Video:
      return "Video";
    case settings::CaptureKind::Gif:
      return "GIF";
    case settings::CaptureKind::Studio:
      return "Studio recording";
  }
  // Reached only by a value outside the enumerators, which still gets a word.
  return "Screenshot";
}

// The last path component up to its last "." (a name that starts with its only dot is kept).
std::string file_stem(std::string_view path) {
  const std::string name = std::filesystem::path(std::string(path)).filename().string();
  const auto dot = name.rfind('.');
  // "shot.final.png" gives "shot.final", while ".png" stays whole because cutting at position 0
  // would leave nothing.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

TrayMenuRow item(std::string_view id, std::string label, std::optional<std::string> accelerator = std::nullopt) {
  return TrayMenuRow{TrayMenuRow::Kind::Item, std::string(id), std::move(label), true, std::move(accelerator), {}};
}

TrayMenuRow separator() { return TrayMenuRow{TrayMenuRow::Kind::Separator, {}, {}, true, std::nullopt, {}}; }

// Without a source the list counts as empty, which leaves a disabled submenu in place, so the rows
// around it do not shift.
TrayMenuRow recent_captures_submenu(const TrayMenuSources& sources, const TrayMenuEntry& entry) {
  const std::vector<settings::Capture> captures =
      sources.recent_captures ? sources.recent_captures() : std::vector<settings::Capture>{};
  TrayMenuRow submenu{TrayMenuRow::Kind::Submenu, std::string(entry.id), std::string(entry.label),
                      !captures.empty(),          std::nullopt,          {}};
  for (std::size_t i = 0; i < captures.size() && i < kRecentCapturesShown; ++i) {
    // The prefix keeps a capture's id apart from the table's ids; the click handler strips it to
    // get the id back.
    submenu.rows.push_back(
        item(std::string(kRecentCaptureIdPrefix) + captures[i].id, recent_capture_label(captures[i])));
  }
  return submenu;
}

}  // namespace

std::string recent_capture_label(const settings::Capture& capture) {
  const std::string_view word = kind_word(capture.kind);
  std::string name(common::trim_white_space(capture.title));
  // A file name may hold bytes that are not valid UTF-8, so the stem is converted before it
  // becomes label text.
  if (name.empty()) name = common::json::utf8_lossy(file_stem(capture.path));

  const std::string prefix = std::string(kProductWord) + std::string(word);
  if (name.starts_with(prefix)) {
    const std::string rest(common::trim_white_space(std::string_view(name).substr(prefix.size())));
    // "Vantorix Video 12" becomes "12", shown as "Video · 12"; a bare "Vantorix Video" keeps its
    // full name, since nothing would remain.
    if (!rest.empty()) name = rest;
  }
  // Taking one character more only adds bytes when a 49th character exists, so this detects a long
  // name without mistaking multi-byte characters for length. 48 characters stay as they are; 60
  // become 47 plus the ellipsis.
  if (library::first_characters(name, kLongestName + 1).size() > library::first_characters(name, kLongestName).size()) {
    name = library::first_characters(name, kLongestName - 1) + std::string(kEllipsis);
  }
  // Both sources can be empty: a blank title with a path that ends in a slash has no stem either.
  if (name.empty()) return std::string(word);
  return std::string(word) + " · " + name;
}

platform::TrayMenu build_tray_menu(const TrayMenuSources& sources,
                                   const std::optional<std::string>& upload_destination) {
  platform::TrayMenu menu;
  if (upload_destination) {
    TrayMenuRow line = item(kUploadsToId, "Uploads go to: " + *upload_destination);
    // Disabled because the line only informs; the click handler has no action for its id.
    line.enabled = false;
    menu.push_back(std::move(line));
    menu.push_back(separator());
  }
  for (const auto& entry : kTrayMenuTable) {
    switch (entry.kind) {
      case TrayEntryKind::Separator:
        menu.push_back(separator());
        break;
      case TrayEntryKind::Plain:
        menu.push_back(item(entry.id, std::string(entry.label)));
        break;
      case TrayEntryKind::FixedAccelerator:
        menu.push_back(item(entry.id, std::string(entry.label), std::string(entry.accelerator)));
        break;
      case TrayEntryKind::Shortcut:
        // Calling an empty std::function throws, so a missing source simply yields a row without
        // an accelerator.
        menu.push_back(item(entry.id, std::string(entry.label),
                            sources.shortcut_accelerator ? sources.shortcut_accelerator(entry.action) : std::nullopt));
        break;
      case TrayEntryKind::RecentCaptures:
        menu.push_back(recent_captures_submenu(sources, entry));
        break;
    }
  }
  return menu;
}

}  // namespace vantorix::app
