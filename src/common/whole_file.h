#pragma once

#include "common/result.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace vantorix::common {

// The whole content of a file, following links; a File error when it cannot be opened or read
// to its end (a folder of that name included). Thread-safe.
Result<std::string> read_whole_file(const std::filesystem::path& path);

// The same for a file of at most `max_bytes` bytes; none for a larger one, of which no more than
// `max_bytes` + 1 bytes are read.
Result<std::optional<std::string>> read_whole_file_within(const std::filesystem::path& path, std::size_t max_bytes);

}  // namespace vantorix::common
