#pragma once

#include "common/json/value.h"

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace vantorix::sop {

// The images a document refers to: every string under the keys "assetId", "sourceAssetId",
// "renderedAssetId", "coverAssetId" and "logoAssetId" at any depth, valid asset ids or not.
// Walks with a list of its own, so no nesting of the document can exhaust the stack.
std::set<std::string> collect_sop_asset_refs(const common::json::Value& document);

// The images in the draft's `assets` folder whose names are asset ids outside `referenced`
// (next_unreferenced_sop_asset); nothing when the folder cannot be listed.
std::vector<std::filesystem::path> list_unreferenced_sop_assets(const std::filesystem::path& draft_folder,
                                                                const std::set<std::string>& referenced);

// How long an image is spared by the clean-up after a save: the interface writes an image and
// then saves the document that names it, so a save by another writer in between must not take
// the image away.
inline constexpr std::chrono::seconds kFreshImageGrace{60};

// Deletes the unreferenced images of the draft that were last modified at least
// kFreshImageGrace before `now`; a failed deletion leaves the image in place.
void remove_unreferenced_sop_assets(const std::filesystem::path& draft_folder, const std::set<std::string>& referenced,
                                    std::filesystem::file_time_type now);

}  // namespace vantorix::sop
