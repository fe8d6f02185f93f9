#pragma once

#include "common/guarded.h"

#include <filesystem>
#include <string_view>

namespace vantorix::screenshots {

inline constexpr std::string_view kScreenshotsFolderName = "Screenshots";
// Sent to every window, without payload, when screenshots of the folder were added, renamed or removed.
inline constexpr std::string_view kScreenshotsChangedEvent = "screenshots-changed";

// Managed state: the folder of the screenshots, "Screenshots" in the library root; created and
// opened to the web views at start-up. Never changed afterwards, so the state registry holds it
// without a guard.
struct ScreenshotDir {
  using synchronisation = common::SynchronisesItself;

  std::filesystem::path path;
};

}  // namespace vantorix::screenshots
