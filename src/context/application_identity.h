#pragma once

#include "common/app_folders.h"

#include <string_view>

// Who the application is: fixed at build time, the same on every machine.
namespace vantorix::context {

inline constexpr std::string_view kProductName = "Vantorix";
inline constexpr std::string_view kVersion = "0.1.1";
inline constexpr std::string_view kIdentifier = common::kAppIdentifier;
inline constexpr std::string_view kDescription =
    "Vantorix Desktop: record and edit locally, share the finished video on Vantorix";
inline constexpr std::string_view kPackageName = "vantorix-desktop";

}  // namespace vantorix::context
