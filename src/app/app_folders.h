#pragma once

#include "common/result.h"

#include <filesystem>

namespace vantorix::app {

// The per-user folders of the application, named after its identifier.
struct AppFolders {
  std::filesystem::path data;   // $XDG_DATA_HOME/com.vantorix.desktop, default ~/.local/share/…
  std::filesystem::path cache;  // $XDG_CACHE_HOME/com.vantorix.desktop, default ~/.cache/…
};

// Reads XDG_DATA_HOME, XDG_CACHE_HOME and HOME; a relative XDG value is ignored, as the XDG
// rules say. Fails when neither the XDG variable nor HOME gives a folder. Creates nothing.
// Thread-safe.
common::Result<AppFolders> resolve_app_folders();

}  // namespace vantorix::app
