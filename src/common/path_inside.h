#pragma once

#include <filesystem>

namespace vantorix::common {

// Whether `path` lies below `folder`, compared component by component, so "/a/bc" is not in
// "/a/b" and the folder itself is not below itself. Both must be canonical (no trailing separator,
// no "." or ".."): the caller resolves them first. Thread-safe: pure.
bool is_strictly_inside(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace vantorix::common
