#pragma once

#include "common/json/value.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace vantorix::sop {

inline constexpr std::string_view kSopDocumentFileName = "sop.json";

// The guide document of the draft folder: any JSON value `sop.json` holds, an object or not.
// None when the file cannot be read or is not one JSON value followed by whitespace only; the
// draft then counts as never saved. Thread-safe; changes no file.
std::optional<common::json::Value> read_sop_document(const std::filesystem::path& draft_folder);

// A block whose "kind" is the JSON string "step", exactly (letter case included).
bool is_step_block(const common::json::Value& block);

// The string at "/image/assetId" of a block, or none.
const std::string* step_image_asset_id(const common::json::Value& block);

}  // namespace vantorix::sop
