#pragma once

#include <filesystem>
#include <string>

namespace vantorix::test_support {

// The bytes of a file; empty when it cannot be read.
std::string read_file_text(const std::filesystem::path& file);
// Creates or replaces a file with exactly these bytes.
void write_file_text(const std::filesystem::path& file, const std::string& text);

}  // namespace vantorix::test_support
