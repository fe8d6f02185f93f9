#pragma once

#include "common/result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vantorix::app::desktop {

inline constexpr std::string_view kDesktopEntryName = "vantorix.desktop";
inline constexpr std::string_view kSchemeHandlerType = "x-scheme-handler/vantorix";

// The desktop entry that lets the desktop hand "vantorix:" links to this executable
// ($XDG_DATA_HOME/applications/vantorix.desktop, Exec=<executable> %u), made the scheme's default
// in $XDG_CONFIG_HOME/mimeapps.list, whose other lines stay as they are. Each file is written,
// whole and atomically, only when it is missing or says something else.
// Fails with a file error; the caller logs it and goes on.
common::Result<void> install_scheme_handler(const std::filesystem::path& executable,
                                            const std::filesystem::path& data_home,
                                            const std::filesystem::path& config_home);

// The entry's text for the executable, its path quoted as desktop entries require.
std::string scheme_handler_entry(const std::filesystem::path& executable);

// mimeapps.list's text with the scheme's default set to the entry.
std::string with_default_handler(std::string_view mimeapps);

}  // namespace vantorix::app::desktop
