#pragma once

#include <filesystem>

namespace vantorix::test_support {

// A fresh, empty folder under the system's temporary folder, removed with all it holds when the
// fixture goes. Each instance gets its own, so tests may run in parallel.
class TemporaryFolder {
 public:
  TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder();

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace vantorix::test_support
