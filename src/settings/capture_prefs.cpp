/*
 * Changes remembered areas in memory and moves whole prefs records to and from their file;
 * remembering an area writes nothing, so the caller saves afterwards.
 */
#include "settings/capture_prefs.h"

#include "settings/settings_file.h"

namespace vantorix::settings {

void remember_display_area(CapturePrefs& prefs, const AreaSelection& area) {
  // Written so that a NaN width or height fails the test.
  if (!(area.width >= kMinRememberedAreaPoints && area.height >= kMinRememberedAreaPoints)) return;
  prefs.last_area_display = area.display_id;
  // A second area on display 7 replaces the one under "7".
  prefs.areas.insert_or_assign(std::to_string(area.display_id), area);
}

std::optional<CapturePrefs> load_capture_prefs(const std::filesystem::path& file) {
  return load_record_file<CapturePrefs>(file);
}

common::Result<void> write_capture_areas(const std::filesystem::path& file, const CapturePrefs& prefs) {
  return save_record_file(file, prefs);
}

}  // namespace vantorix::settings
