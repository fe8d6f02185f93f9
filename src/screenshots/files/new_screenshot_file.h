#pragma once

#include "common/atomic_file.h"
#include "common/file_descriptor.h"
#include "common/result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vantorix::screenshots {

// A new screenshot is written whole under a hidden temporary name in its folder and only then
// named, so that a capture cut short (a crash, a full disk) never leaves a listed file that is
// empty or cut, and its leftover is swept at the next start (common::remove_atomic_write_leftovers).

// Opens the hidden temporary file of a new screenshot in `folder`, named after `wished_name`.
// Fails with the File error of the creation.
common::Result<common::AtomicFileWriter> open_new_screenshot_file(const std::filesystem::path& folder,
                                                                  std::string_view wished_name);

// Forces the written file to disk and names it in `folder` after `wished_name`: its sanitised name
// ("<base>.png"), else "<stem> (<n>).png" for n = 2, 3, … A name is taken when anything is there,
// a link included, even one that points nowhere, and a name with a companion ending is never
// given. The rename never replaces anything, so two captures never share a name and nothing
// outside the folder is written. Answers the name given; fails with the File error of the disk,
// after which the temporary file is gone. The writer is spent afterwards.
// Thread-safe: any number of captures may name files in one folder at once.
common::Result<std::string> name_new_screenshot_file(common::AtomicFileWriter& file,
                                                     const std::filesystem::path& folder,
                                                     std::string_view wished_name);

// Creates exactly `path`, empty and open for writing (0666 less the umask), exclusively and never
// through a link; a File error when anything is there.
common::Result<common::FileDescriptor> create_file_exclusively(const std::filesystem::path& path);

}  // namespace vantorix::screenshots
