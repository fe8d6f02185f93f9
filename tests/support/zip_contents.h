#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vantorix::test_support {

// One file of an archive as an unzipping program sees it.
struct ZipFile {
  std::string path;
  std::string bytes;
  bool is_stored = false;  // kept as it is rather than deflated

  friend bool operator==(const ZipFile&, const ZipFile&) = default;
};

// The files of a zip archive in their order, each read back and checked against its CRC by the
// library; empty when the archive cannot be opened or a file cannot be read.
std::vector<ZipFile> read_zip_files(const std::filesystem::path& archive);

}  // namespace vantorix::test_support
