#pragma once

#include "common/result.h"
#include "platform/media_files.h"

#include <filesystem>
#include <stop_token>

namespace vantorix::platform::linux {

// MediaFiles::copy: a copy-on-write clone (FICLONE) where the file system offers one, else
// copy_file_range in large chunks, else read and write. Like cp, it leaves the flush to disk
// to the system.
// `progress` is called after each chunk.
common::Result<void> copy_whole_file(const std::filesystem::path& source, const std::filesystem::path& target,
                                     std::stop_token stop, const CopyProgressCallback& progress);

}  // namespace vantorix::platform::linux
