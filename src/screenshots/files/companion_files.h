#pragma once

#include <array>
#include <filesystem>
#include <string_view>

// The files that keep a screenshot company in its folder, "<stem>.png" beside them.
namespace vantorix::screenshots {

inline constexpr std::string_view kOriginalEnding = ".original.png";
inline constexpr std::string_view kAnnotationsEnding = ".annotations.json";
inline constexpr std::string_view kShareEnding = ".share.json";
// In the order in which companions are always handled.
inline constexpr std::array<std::string_view, 3> kCompanionEndings = {kOriginalEnding, kAnnotationsEnding,
                                                                      kShareEnding};

// Whether the name ends with one of the companion endings: no screenshot is ever given it.
bool has_companion_ending(std::string_view file_name);

// The companion of `path` with `ending`: its folder joined with its stem (the file name up to its
// last "."; empty without a file name) and the ending.
std::filesystem::path screenshot_sidecar_path(const std::filesystem::path& path, std::string_view ending);

}  // namespace vantorix::screenshots
