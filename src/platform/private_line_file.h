#pragma once

#include "common/result.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace vantorix::platform {

// A file that only its owner may read (mode 0600 from the moment it exists), written one whole
// line at a time and never buffered, so that a reader that follows it sees each line complete.
// Thread-safe: lines from several threads never interleave.
class PrivateLineFile {
 public:
  virtual ~PrivateLineFile() = default;
  // Creates or truncates the file. Fails with the system's text.
  static common::Result<std::unique_ptr<PrivateLineFile>> create(const std::filesystem::path& path);
  // Writes `line` and a newline. A failed write is dropped: the log must not stop the application.
  virtual void write_line(std::string_view line) = 0;
};

}  // namespace vantorix::platform
