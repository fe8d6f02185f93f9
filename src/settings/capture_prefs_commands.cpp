/*
 * Reads and patches the mirrored capture settings held in a guarded store. An update runs inside
 * the store's change_and_write: each storage entry is checked and applied in turn, then the area,
 * and the file is written only if no entry was refused. Both commands answer with a copy of the
 * storage and the saved flag, taken while the guard is held.
 */
#include "settings/capture_prefs_commands.h"

#include "settings/ascii.h"

#include <algorithm>

namespace vantorix::settings {

namespace {

constexpr std::string_view kCaptureSettingPrefix = "vantorix-";
constexpr std::size_t kMaxCaptureSettingKeyBytes = 80;
constexpr std::string_view kTooManyCaptureSettings = "Too many capture settings";

common::AppError not_a_capture_setting(std::string_view key) {
  return common::AppError::message(std::string(key) + " is not a capture setting");
}

common::AppError too_large(std::string_view key) { return common::AppError::message(std::string(key) + " is too large"); }

bool is_key_character(char c) { return is_ascii_alphanumeric(c) || c == '-' || c == '_'; }

common::Result<void> apply_storage_entry(CaptureStorage& storage, const std::string& key,
                                         const std::optional<std::string>& value) {
  if (!is_capture_setting_key(key)) return not_a_capture_setting(key);
  // Removal comes before the size and count checks, so it works when the storage is full; an
  // absent key is no error.
  if (!value) {
    storage.erase(key);
    return {};
  }
  if (value->size() > kMaxCaptureSettingValueBytes) return too_large(key);
  auto existing = storage.find(key);
  if (existing == storage.end()) {
    // Only a new key counts against the limit: with 64 stored, an existing one can still be
    // changed. Removing "vantorix-a" and adding "vantorix-b" in one patch also fits, since the
    // removal sorts first.
    if (storage.size() >= kMaxCaptureSettings) return common::AppError::message(std::string(kTooManyCaptureSettings));
    storage.emplace(key, *value);
  } else {
    existing->second = *value;
  }
  return {};
}

CapturePrefsReply reply_of(const CapturePrefsStore& store) {
  return CapturePrefsReply{store.snapshot().storage, store.saved()};
}

}  // namespace

bool is_capture_setting_key(std::string_view key) {
  // The bare prefix, 9 bytes long, passes too.
  return key.size() >= kCaptureSettingPrefix.size() && key.size() <= kMaxCaptureSettingKeyBytes &&
         key.starts_with(kCaptureSettingPrefix) && std::all_of(key.begin(), key.end(), is_key_character);
}

CapturePrefsReply get_capture_prefs(common::Guarded<CapturePrefsStore>& store) {
  auto guard = store.lock();
  // A poisoned guard hides the prefs but not the flag, which is an atomic of its own.
  if (guard.is_poisoned()) return CapturePrefsReply{{}, guard.recover().saved()};
  return reply_of(*guard);
}

common::Result<CapturePrefsReply> update_capture_prefs(common::Guarded<CapturePrefsStore>& store,
                                                       const CapturePrefsPatch& patch) {
  auto guard = store.lock();
  if (guard.is_poisoned()) return common::AppError::message(std::string(kCaptureSettingsUnavailable));
  auto updated = guard->change_and_write([&](CapturePrefs& prefs) -> common::Result<void> {
    for (const auto& [key, value] : patch.storage) {
      if (auto applied = apply_storage_entry(prefs.storage, key, value); !applied) return applied;
    }
    // An area too small to remember is not an error; the write still follows.
    if (patch.area) remember_display_area(prefs, *patch.area);
    return {};
  });
  if (!updated) return updated.error();
  return reply_of(*guard);
}

}  // namespace vantorix::settings
