#pragma once

#include "common/result.h"

#include <filesystem>
#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kLibraryFolderName = "Vantorix";
inline constexpr std::string_view kNoVideosFolder = "Could not find your Videos folder";

// The user's Videos folder: XDG_VIDEOS_DIR of the user-dirs file
// ($XDG_CONFIG_HOME/user-dirs.dirs, by default ~/.config/user-dirs.dirs; "$HOME" at its start is
// the home folder), else the home folder. Fails with "Could not find your Videos folder" when
// neither is known. Reads the environment and that one file; creates nothing.
// Thread-safe as long as nothing changes the environment meanwhile.
common::Result<std::filesystem::path> movies_folder();

// The library folder, "Vantorix" in the Videos folder, created with its parents (0777 less the
// umask) when missing, in its canonical form (links and ".." resolved); a file error when it
// cannot be made or resolved. Run once at start-up.
common::Result<std::filesystem::path> prepare_library_root();

}  // namespace vantorix::library
