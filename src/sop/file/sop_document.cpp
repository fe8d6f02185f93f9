/*
 * Loads a draft's guide document and picks facts out of its blocks, testing the JSON type before
 * each access, so a block of an unexpected shape gives false or null instead of an error.
 */
#include "sop/file/sop_document.h"

#include "common/json/json.h"
#include "common/whole_file.h"

namespace vantorix::sop {

namespace json = common::json;

std::optional<json::Value> read_sop_document(const std::filesystem::path& draft_folder) {
  auto text = common::read_whole_file(draft_folder / kSopDocumentFileName);
  if (!text) return std::nullopt;
  auto value = json::parse(*text);
  if (!value) return std::nullopt;  // the reader's text is no use here: the draft just has no document
  return *std::move(value);
}

bool is_step_block(const json::Value& block) {
  if (!block.is_object()) return false;
  const json::Value* kind = block.find("kind");
  return kind != nullptr && kind->is_string() && kind->as_string() == "step";
}

// The result points into `block`, so it must not outlive that value; the draft summary copies the
// string for this reason.
const std::string* step_image_asset_id(const json::Value& block) {
  if (!block.is_object()) return nullptr;
  const json::Value* image = block.find("image");
  if (image == nullptr || !image->is_object()) return nullptr;
  const json::Value* asset_id = image->find("assetId");
  return asset_id == nullptr ? nullptr : asset_id->string_if();
}

}  // namespace vantorix::sop
