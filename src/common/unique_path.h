#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace vantorix::common {

// A path in `folder` where nothing exists yet, for saving a file without replacing another:
// `wished_name` itself when free, else "<stem> <n>.<ext>" for the first free n from 2 to 9999
// ("Demo.mp4" → "Demo 2.mp4"; a name without an extension, or with only a leading ".", gets
// "<name> <n>"). A name is taken when anything is there, a symbolic link included, even one that
// points nowhere: writing there would replace or follow the link. A name whose status cannot be
// read counts as free; the write that follows reports the real failure.
//
// std::nullopt when all 9,998 candidates are taken: the caller fails rather than replace a file.
// The answer is a snapshot: another writer may take the name before the caller writes, so write
// with write_file_atomic or an exclusive create.
// Thread-safe: reads the file system only.
std::optional<std::filesystem::path> unique_file_path(const std::filesystem::path& folder,
                                                      std::string_view wished_name);

}  // namespace vantorix::common
