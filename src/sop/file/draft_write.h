#pragma once

#include "common/result.h"

#include <filesystem>
#include <span>
#include <string_view>

namespace vantorix::sop {

// Replaces a file of a guide draft (`capture.json`, `sop.json`, `revision.json`, an asset): its
// folder and the folders above it are created when missing, then the bytes go to a temporary file
// beside the target that is forced to disk and renamed over it, so that readers and a crash see
// the old content or the new. Fails with a File error with the system's text; the target is then
// as it was and no temporary file stays behind.
// Thread-safe: writers of one target may run at once; the last rename wins.
common::Result<void> write_file_atomic_mkdir(const std::filesystem::path& target, std::span<const std::byte> bytes);
common::Result<void> write_file_atomic_mkdir(const std::filesystem::path& target, std::string_view text);

}  // namespace vantorix::sop
