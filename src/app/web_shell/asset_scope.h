#pragma once

#include "common/result.h"

#include <filesystem>
#include <mutex>
#include <vector>

namespace vantorix::app::web_shell {

inline constexpr std::string_view kNotAnOpenedFile = "That file is outside the folders opened to the app";

// The folders whose files the web views may load through the local-file protocol, each with
// everything below it. Extended one folder at a time by the setup hook.
// Thread-safe.
class AssetScope {
 public:
  // Opens a folder; it is resolved now (it must exist), so later links cannot move it.
  common::Result<void> open_folder(const std::filesystem::path& folder);

  // The canonical path of a requested file when, after resolving "..", "." and every symbolic
  // link, it lies inside an opened folder; otherwise kNotAnOpenedFile (also for a missing file).
  common::Result<std::filesystem::path> resolve(const std::filesystem::path& requested) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::filesystem::path> folders_;  // canonical
};

}  // namespace vantorix::app::web_shell
