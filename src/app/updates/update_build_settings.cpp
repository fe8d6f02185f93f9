/*
 * Turns the build's preprocessor settings into constants; the address and key have fallbacks here,
 * while VANTORIX_DEVELOPMENT_BUILD must be defined by the build or this does not compile.
 */
#include "app/updates/update_build_settings.h"

#ifndef VANTORIX_UPDATE_MANIFEST_URL
#define VANTORIX_UPDATE_MANIFEST_URL ""
#endif
#ifndef VANTORIX_UPDATE_PUBLIC_KEY
#define VANTORIX_UPDATE_PUBLIC_KEY ""
#endif

namespace vantorix::app {

const std::string_view kBuildUpdateManifestUrl = VANTORIX_UPDATE_MANIFEST_URL;
const std::string_view kBuildUpdatePublicKey = VANTORIX_UPDATE_PUBLIC_KEY;
const bool kIsDevelopmentBuild = VANTORIX_DEVELOPMENT_BUILD != 0;

}  // namespace vantorix::app
