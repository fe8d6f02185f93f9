#pragma once

#include "common/file_descriptor.h"
#include "common/result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vantorix::screenshots {

// A file just created for a new screenshot, empty and open for writing.
struct NewScreenshotFile {
  common::FileDescriptor file;
  std::filesystem::path path;
  std::string file_name;
};

// Creates the new screenshot's file in `folder`, named after `wished_name`: its sanitised name
// ("<base>.png"), else "<stem> (<n>).png" for n = 2, 3, … A name is taken when anything is there,
// a link included, even one that points nowhere, and a name with a companion ending is never
// given. The file is created exclusively and never through a link (0666 less the umask), so two
// captures never share a file and nothing outside the folder is written. Fails with the File
// error of a creation that fails for any other reason than a taken name.
// Thread-safe: any number of captures may create files in one folder at once.
common::Result<NewScreenshotFile> create_new_screenshot_file(const std::filesystem::path& folder,
                                                             std::string_view wished_name);

// Creates exactly `path` the same way; a File error when anything is there.
common::Result<common::FileDescriptor> create_file_exclusively(const std::filesystem::path& path);

}  // namespace vantorix::screenshots
