#pragma once

#include <string_view>

// The build's update settings (CMake: VANTORIX_UPDATE_MANIFEST_URL, VANTORIX_UPDATE_PUBLIC_KEY,
// VANTORIX_DEVELOPMENT_BUILD), defined in one source file so that changing them rebuilds only it.
namespace vantorix::app {

extern const std::string_view kBuildUpdateManifestUrl;
extern const std::string_view kBuildUpdatePublicKey;
extern const bool kIsDevelopmentBuild;

}  // namespace vantorix::app
