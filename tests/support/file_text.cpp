/*
 * Reads and writes whole files in binary mode, so line ends stay unchanged; a file that cannot be
 * opened reads as empty text.
 */
#include "support/file_text.h"

#include <fstream>
#include <sstream>

namespace vantorix::test_support {

std::string read_file_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void write_file_text(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace vantorix::test_support
