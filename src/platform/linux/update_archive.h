#pragma once

#include "common/result.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace vantorix::platform::linux {

// The executable's name inside a release archive.
inline constexpr std::string_view kArchivedExecutableName = "vantorix";

// The bytes of the one member of a release archive: a gzip-compressed tar holding exactly one
// regular file named "vantorix". Fails with a sentence for anything else: not gzip, a cut or
// damaged stream, another member, a folder, a link, a path, a pax or long-name header.
// Thread-safe: a pure function.
common::Result<std::vector<std::byte>> extract_release_executable(std::span<const std::byte> archive);

}  // namespace vantorix::platform::linux
