#pragma once

#include <filesystem>

namespace vantorix::common {

// Whether `path` is `folder` or lies below it, compared component by component (so "/a/bc" is not
// in "/a/b"). Both are canonical: absolute, no trailing separator, no "." or "..". Any thread.
bool is_at_or_below(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace vantorix::common
