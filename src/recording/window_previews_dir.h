#pragma once

#include "common/guarded.h"

#include <filesystem>
#include <string_view>

namespace vantorix::recording {

inline constexpr std::string_view kWindowPreviewsFolderName = "window-previews";

// Managed state: the folder, in the application's cache folder, into which the window list writes
// a preview image of each window; created and opened to the web views at start-up. Never changed
// afterwards, so the state registry holds it without a guard.
struct WindowPreviewsDir {
  using synchronisation = common::SynchronisesItself;

  std::filesystem::path path;
};

}  // namespace vantorix::recording
