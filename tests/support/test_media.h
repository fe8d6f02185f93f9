#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vantorix::test_support {

// Makes a media file with the ffmpeg program: `arguments` are its inputs and options, and the
// file is the output, replaced when it exists. False when ffmpeg is missing or fails.
bool make_media(const std::filesystem::path& file, const std::vector<std::string>& arguments);

// Sets the display matrix of the first track of an MP4 or MOV file to a quarter turn clockwise,
// as a phone filmed upright writes it. False when the file has no track header.
bool rotate_first_track(const std::filesystem::path& file);

}  // namespace vantorix::test_support
