#pragma once

#include "common/json/json.h"
#include "common/result.h"
#include "settings/area_selection.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::settings {

namespace json = common::json;

inline constexpr std::string_view kCapturePrefsFileName = "capture-prefs.json";

// The interface's mirrored capture settings: storage key → value, ordered by key bytes.
using CaptureStorage = std::map<std::string, std::string, std::less<>>;
// The last area chosen on each display, by display id in decimal.
using DisplayAreas = std::map<std::string, AreaSelection, std::less<>>;

// What the capture tools remember between uses and across restarts (`capture-prefs.json`).
// Every key is defaulted; the file is read whole or not at all.
struct CapturePrefs {
  CaptureStorage storage;
  DisplayAreas areas;
  // The display of the most recently remembered area.
  std::optional<std::uint32_t> last_area_display;
  // The last area chosen for text capture.
  std::optional<AreaSelection> text_area;
  BarPositions bar_positions;

  friend bool operator==(const CapturePrefs&, const CapturePrefs&) = default;
};

constexpr auto json_record(json::Tag<CapturePrefs>) {
  using P = CapturePrefs;
  return json::record<P>("CapturePrefs", json::defaulted("storage", &P::storage), json::defaulted("areas", &P::areas),
                         json::defaulted("lastAreaDisplay", &P::last_area_display),
                         json::defaulted("textArea", &P::text_area),
                         json::defaulted("barPositions", &P::bar_positions));
}

// Smaller areas are not remembered per display: a slip of the mouse, not a choice.
inline constexpr double kMinRememberedAreaPoints = 16;

// Remembers `area` as the last one of its display when it is at least 16 × 16 points (a NaN
// size is not); smaller areas change nothing.
void remember_display_area(CapturePrefs& prefs, const AreaSelection& area);

// The prefs in `file`; none when the file is missing, unreadable or does not read whole.
std::optional<CapturePrefs> load_capture_prefs(const std::filesystem::path& file);

// Replaces `file` with the pretty prefs, creating its folder. A File error leaves the old file.
common::Result<void> write_capture_areas(const std::filesystem::path& file, const CapturePrefs& prefs);

}  // namespace vantorix::settings
