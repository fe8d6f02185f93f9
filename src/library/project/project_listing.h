#pragma once

#include "common/result.h"
#include "library/project/project.h"

#include <filesystem>
#include <vector>

namespace vantorix::library {

// The records of the library, newest `createdAt` first; records with equal times keep the order
// of the folder listing. Every entry whose name ends in ".vantorix" and is not a symbolic link is
// looked at (folder or not) and left out silently when its `project.json` cannot be read or is not
// a valid record; a record's `id` is not compared with its folder's name. A file error when the root or one entry of its
// listing cannot be read. Takes no lock. Thread-safe.
common::Result<std::vector<Project>> list_library_projects(const std::filesystem::path& root);

}  // namespace vantorix::library
