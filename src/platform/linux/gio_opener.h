#pragma once

#include "platform/opener.h"

namespace vantorix::platform::linux {

// Addresses through GIO's default handlers (xdg-mime's choices); items through the file
// manager's org.freedesktop.FileManager1 ShowItems on the session bus, or, when no file manager
// answers there, by opening the first item's folder.
// Thread-safe.
class GioOpener final : public Opener {
 public:
  common::Result<void> open_url(const std::string& url) override;
  common::Result<void> reveal(const std::vector<std::filesystem::path>& items) override;
};

}  // namespace vantorix::platform::linux
