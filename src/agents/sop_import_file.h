#pragma once

#include "common/result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantorix::agents {

inline constexpr std::string_view kGiveTheFullPath = "Give the full path of the file, starting with /";
inline constexpr std::string_view kNoSuchImportFile = "That file does not exist";
inline constexpr std::string_view kImportTakesJson = "Import takes a .json guide file (sop.json)";
inline constexpr std::string_view kImportTooLarge = "This file is too large to import";
inline constexpr std::string_view kImportNotText = "That file could not be read as text";
inline constexpr std::uint64_t kMaxImportBytes = 20'971'520;

// `read_sop_import_file`: the UTF-8 text of the guide file an agent names by its full path, links
// followed, for the guide tools to import. A path that resolves into `data_folder` is answered as
// a missing file, so an agent never reads the settings or the tokens kept there. Errors: "Give the
// full path of the file, starting with /", "That file does not exist", "Import takes a .json guide
// file (sop.json)", "This file is too large to import", "That file could not be read as text", a
// File error. Thread-safe.
common::Result<std::string> read_sop_import_file(std::string_view path, const std::filesystem::path& data_folder);

}  // namespace vantorix::agents
