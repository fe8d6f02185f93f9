#pragma once

#include <string_view>

namespace vantorix::platform {

// Names the calling thread for debuggers and process listings; the system keeps at most the
// first 15 bytes. Failure is harmless and not reported.
void name_current_thread(std::string_view name);

}  // namespace vantorix::platform
