#include "cloud/sharing/screenshots/share_sidecar.h"

#include "common/clock.h"
#include "screenshots/files/companion_files.h"
#include "settings/share_record.h"

namespace vantorix::cloud {

void write_share_sidecar(const std::filesystem::path& screenshot, const std::string& share_url) {
  const settings::ShareRecord record{share_url, common::now_unix_ms()};
  // The share itself succeeded; a sidecar that cannot be written only hides its address.
  (void)settings::write_share_record(screenshots::screenshot_sidecar_path(screenshot, screenshots::kShareEnding),
                                     record);
}

}  // namespace vantorix::cloud
