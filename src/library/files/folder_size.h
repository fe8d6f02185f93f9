#pragma once

#include <cstdint>
#include <filesystem>

namespace vantorix::library {

// The bytes of every regular file below `folder`, as the file system reports them, descending
// into sub-folders but never through a symbolic link. Links, devices, pipes and sockets count 0,
// and so does anything that cannot be listed or measured (a missing folder gives 0).
// Thread-safe: reads the file system only.
std::uint64_t folder_size_bytes(const std::filesystem::path& folder);

}  // namespace vantorix::library
