#pragma once

#include "common/result.h"

#include <filesystem>
#include <string>

namespace vantorix::library {

// The whole content of a file, following links; a File error when it cannot be opened or read
// to its end (a folder of that name included). Thread-safe.
common::Result<std::string> read_whole_file(const std::filesystem::path& path);

}  // namespace vantorix::library
