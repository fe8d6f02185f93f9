#pragma once

#include <filesystem>

namespace vantorix::common {

// Removes the file if it is there. A failure is ignored: callers use it to clear away what a
// failed step left, where nothing better can be done about a file that will not go.
void remove_quietly(const std::filesystem::path& file);

}  // namespace vantorix::common
