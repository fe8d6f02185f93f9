/*
 * Answers with the default member values of PlatformInfo and PlatformFeatures.
 */
#include "app/commands/platform_info.h"

namespace vantorix::app::commands {

PlatformInfo platform_info() { return {}; }

}  // namespace vantorix::app::commands
