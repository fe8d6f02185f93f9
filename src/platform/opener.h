#pragma once

#include "common/result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vantorix::platform {

// Opens addresses in the desktop's default application for them (the browser, the mail
// program) and shows files in the file manager. The caller decides which addresses may go.
// Thread-safe.
class Opener {
 public:
  virtual ~Opener() = default;
  // Fails with the desktop's reason when no application takes the address.
  virtual common::Result<void> open_url(const std::string& url) = 0;
  // Shows the items selected in their folder; fails with the desktop's reason.
  virtual common::Result<void> reveal(const std::vector<std::filesystem::path>& items) = 0;
};

}  // namespace vantorix::platform
