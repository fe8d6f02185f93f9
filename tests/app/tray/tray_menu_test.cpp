/*
 * Checks how the tray menu is built from its sources and how a recent capture is named in it. The
 * menu tests fill TrayMenuSources with lambdas, call build_tray_menu with an optional upload
 * destination, and flatten the nested rows through outline, so that a whole menu can be compared
 * as a list of strings. Sources a test doesn't need are left unset, and the expected text shows
 * what the menu does then. Label rules are tested apart from the menu, straight through
 * recent_capture_label.
 */
#include "app/tray/tray_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::app {
namespace {

using platform::TrayMenuRow;
using settings::Capture;
using settings::CaptureKind;

// The default path keeps cases about titles short; the cases where the label falls back to the
// file name pass their own.
Capture capture(std::string id, CaptureKind kind, std::string title, std::string path = "/x/file.png") {
  Capture c;
  c.id = std::move(id);
  c.kind = kind;
  c.title = std::move(title);
  c.path = std::move(path);
  return c;
}

// One line per row: "label [id] accelerator", "---" for separators, submenus indented below.
std::vector<std::string> outline(const platform::TrayMenu& menu, const std::string& indent = "") {
  std::vector<std::string> lines;
  for (const auto& row : menu) {
    if (row.kind == TrayMenuRow::Kind::Separator) {
      lines.push_back(indent + "---");
      continue;
    }
    std::string line = indent + row.label + " [" + row.id + "]";
    if (row.accelerator) line += " " + *row.accelerator;
    if (!row.enabled) line += " (disabled)";
    lines.push_back(line);
    // Nested rows go right after their parent, two blanks deeper per level, so a reader of the
    // flat list can tell where a submenu ends.
    for (auto& inner : outline(row.rows, indent + "  ")) lines.push_back(std::move(inner));
  }
  return lines;
}

// The stub answers to action names, which differ from the row ids: open-recorder shows the keys of
// toggle-recorder, and record-screen those of record. Settings and Quit show keys although the
// stub returns nothing for them, so theirs don't depend on this source. With no recent_captures
// source the submenu row stays in place but is disabled.
TEST(TrayMenu, ListsTheTableInOrderWithTheShortcutsThatAreUsable) {
  TrayMenuSources sources;
  sources.shortcut_accelerator = [](std::string_view action) -> std::optional<std::string> {
    if (action == "toggle-recorder") return "CmdOrCtrl+Shift+Digit2";
    if (action == "record") return "Alt+CmdOrCtrl+Shift+Digit5";
    return std::nullopt;
  };
  EXPECT_EQ(outline(build_tray_menu(sources, std::nullopt)),
            (std::vector<std::string>{
                "All-In-One [open-recorder] CmdOrCtrl+Shift+Digit2",
                "Capture Area [capture-area]",
                "Capture Previous Area [capture-previous-area]",
                "Capture Fullscreen [capture-screen]",
                "Capture Window [capture-window]",
                "Scrolling Capture [scroll-capture]",
                "Self-Timer [self-timer]",
                "Capture Text (OCR) [capture-text]",
                "Rizerer IZE [capture-sop]",
                "---",
                "Record Screen [record-screen] Alt+CmdOrCtrl+Shift+Digit5",
                "Record GIF… [record-gif]",
                "Record in Studio Mode… [record-studio]",
                "---",
                "Recent Captures [recent-captures] (disabled)",
                "Open Library [open-library]",
                "---",
                "Settings… [settings] CmdOrCtrl+Comma",
                "Check for Updates… [check-updates]",
                "Quit Vantorix [quit] CmdOrCtrl+KeyQ",
            }));
}

// Seven captures are offered and the first five are kept in the order given. The destination puts
// two rows in front, its disabled line and a separator, so All-In-One moves from index 0 to 2.
TEST(TrayMenu, StartsWithTheUploadDestinationAndListsFiveRecentCaptures) {
  TrayMenuSources sources;
  sources.recent_captures = [] {
    std::vector<Capture> captures;
    for (int i = 1; i <= 7; ++i)
      captures.push_back(capture("c" + std::to_string(i), CaptureKind::Video, "Clip " + std::to_string(i)));
    return captures;
  };
  const auto lines = outline(build_tray_menu(sources, "Acme"));
  ASSERT_GE(lines.size(), 3U);
  EXPECT_EQ(lines[0], "Uploads go to: Acme [uploads-to] (disabled)");
  EXPECT_EQ(lines[1], "---");
  EXPECT_EQ(lines[2], "All-In-One [open-recorder]");
  std::vector<std::string> submenu;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The text compared has no "(disabled)" suffix, so a match also proves the row is enabled. The
    // inner loop stops at the first line without an indent, which is the next top-level row.
    if (lines[i] != "Recent Captures [recent-captures]") continue;
    for (std::size_t j = i + 1; j < lines.size() && lines[j].starts_with("  "); ++j) submenu.push_back(lines[j]);
  }
  EXPECT_EQ(submenu,
            (std::vector<std::string>{"  Video · Clip 1 [recent-capture:c1]", "  Video · Clip 2 [recent-capture:c2]",
                                      "  Video · Clip 3 [recent-capture:c3]", "  Video · Clip 4 [recent-capture:c4]",
                                      "  Video · Clip 5 [recent-capture:c5]"}));
}

TEST(TrayMenu, RecentCaptureLabels) {
  // The longest title shown whole. With one more character it is cut to 47 plus the ellipsis,
  // which makes 48 again.
  const std::string forty_eight(48, 'a');
  // The limit counts characters, not bytes: the result keeps the 46 e's and a whole é, then the
  // ellipsis. A cut at a byte position could split the é in two.
  const std::string accented_49 = std::string(46, 'e') + "éèê";  // 49 characters, 52 bytes
  struct Case {
    Capture capture;
    std::string label;
  };
  // A "Vantorix" prefix goes only if it matches the capture's kind and text follows it, so cases 2
  // and 3 keep theirs. An empty title falls back to the file name without its extension, and with
  // no path either the kind stands alone. Outer blanks are trimmed, including the wide U+3000, and
  // an invalid byte becomes U+FFFD.
  const std::vector<Case> cases = {
      {capture("1", CaptureKind::Screenshot, "Vantorix Screenshot 2025-05-02 at 10.14.03"),
       "Screenshot · 2025-05-02 at 10.14.03"},
      {capture("2", CaptureKind::Screenshot, "Vantorix Screenshot"), "Screenshot · Vantorix Screenshot"},
      {capture("3", CaptureKind::Video, "Vantorix Screenshot 1"), "Video · Vantorix Screenshot 1"},
      {capture("4", CaptureKind::Video, "", "/x/Demo clip.mov"), "Video · Demo clip"},
      {capture("5", CaptureKind::Gif, "", ""), "GIF"},
      {capture("6", CaptureKind::Studio, "  \t Standup \u3000"), "Studio recording · Standup"},
      {capture("7", CaptureKind::Gif, "Vantorix GIF   loop  "), "GIF · loop"},
      {capture("8", CaptureKind::Screenshot, forty_eight), "Screenshot · " + forty_eight},
      {capture("9", CaptureKind::Screenshot, forty_eight + "b"), "Screenshot · " + std::string(47, 'a') + "…"},
      {capture("10", CaptureKind::Screenshot, accented_49), "Screenshot · " + std::string(46, 'e') + "é…"},
      {capture("11", CaptureKind::Screenshot, "", "/x/.hidden"), "Screenshot · .hidden"},
      {capture("12", CaptureKind::Screenshot, "", "/x/bad\xff name.png"), "Screenshot · bad\uFFFD name"},
  };
  for (const auto& c : cases) EXPECT_EQ(recent_capture_label(c.capture), c.label) << c.capture.id;
}

}  // namespace
}  // namespace vantorix::app
