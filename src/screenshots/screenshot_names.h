#pragma once

#include <string>
#include <string_view>

// File names made from titles that users type.
namespace vantorix::screenshots {

inline constexpr std::string_view kScreenshotNameFallback = "Vantorix Screenshot";

// A PNG file name for a title: its first 120 characters, letters and digits of every script and
// " -_.()" kept, every other character "-"; white space trimmed and every trailing ".png" removed;
// "Vantorix Screenshot" when nothing is left; every leading "." turned into "-", so the name is
// never hidden and never "." or ".."; then ".png".
std::string sanitize_file_name(std::string_view title);

// The first 120 characters of a title (Unicode scalar values), letters and digits of every script
// and " -_.()" kept, every other character (an ill-formed byte included) "-".
std::string keep_name_characters(std::string_view title);

// The name without every trailing ".png" (case-sensitive).
std::string trim_png_suffix(std::string_view name);

}  // namespace vantorix::screenshots
