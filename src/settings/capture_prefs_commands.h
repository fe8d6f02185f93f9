#pragma once

#include "common/guarded.h"
#include "common/json/json.h"
#include "common/result.h"
#include "settings/area_selection.h"
#include "settings/capture_prefs.h"
#include "settings/capture_prefs_store.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The commands through which every window mirrors its capture settings into the core.
namespace vantorix::settings {

namespace json = common::json;

// Limits of the mirrored storage, so a window cannot grow the file without bound.
inline constexpr std::size_t kMaxCaptureSettingValueBytes = 32768;
inline constexpr std::size_t kMaxCaptureSettings = 64;

// A key of 9 to 80 bytes that begins with "vantorix-" and holds only ASCII letters, digits, '-'
// and '_'.
bool is_capture_setting_key(std::string_view key);

// The `patch` argument of `update_capture_prefs`: values to set (null removes the key) and an
// area to remember for its display.
struct CapturePrefsPatch {
  std::map<std::string, std::optional<std::string>, std::less<>> storage;
  std::optional<AreaSelection> area;

  friend bool operator==(const CapturePrefsPatch&, const CapturePrefsPatch&) = default;
};

constexpr auto json_record(json::Tag<CapturePrefsPatch>) {
  return json::record<CapturePrefsPatch>("CapturePrefsPatch", json::defaulted("storage", &CapturePrefsPatch::storage),
                                         json::defaulted("area", &CapturePrefsPatch::area));
}

// The reply of both commands (written compact).
struct CapturePrefsReply {
  CaptureStorage storage;
  bool saved = false;

  friend bool operator==(const CapturePrefsReply&, const CapturePrefsReply&) = default;
};

constexpr auto json_record(json::Tag<CapturePrefsReply>) {
  return json::record<CapturePrefsReply>("CapturePrefsReply", json::required("storage", &CapturePrefsReply::storage),
                                         json::required("saved", &CapturePrefsReply::saved));
}

// The mirrored storage and whether the prefs were ever stored; an empty storage while the
// store's lock is poisoned. Main thread.
CapturePrefsReply get_capture_prefs(common::Guarded<CapturePrefsStore>& store);

// Applies the patch's storage entries in ascending key order, then its area, and writes the file
// (also for an empty patch). The first refused entry ends the command with its sentence ("{} is
// not a capture setting", "{} is too large", "Too many capture settings"): the entries before it
// stay changed in memory, nothing is written. Other errors: kCaptureSettingsUnavailable and the
// write's File error (the change then stays in memory). Main thread.
common::Result<CapturePrefsReply> update_capture_prefs(common::Guarded<CapturePrefsStore>& store,
                                                       const CapturePrefsPatch& patch);

}  // namespace vantorix::settings
