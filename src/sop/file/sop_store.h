#pragma once

#include "common/json/json.h"
#include "common/result.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::sop {

inline constexpr std::string_view kSopsBusy = "SOPs are busy. Try again.";

// `lock_sop_store`: the one process-wide lock of the guide draft store, held by a document save from
// reading the revision until the unreferenced images are gone, so two saves never pass one check.
// A standard mutex is never left poisoned, so this never fails; the Result keeps the callers' form.
// Thread-safe.
common::Result<std::unique_lock<std::mutex>> lock_sop_store();

// `read_sop_revision`: the revision in the draft's `revision.json`; 0 when it is missing, unreadable
// or no revision file. Thread-safe.
std::uint64_t read_sop_revision(const std::filesystem::path& draft_folder);
// `revision_json`: the compact revision file of revision n. Thread-safe: pure.
std::string revision_json(std::uint64_t revision);

// `collect_sop_asset_refs`: every string under "assetId", "sourceAssetId", "renderedAssetId",
// "coverAssetId" or "logoAssetId" anywhere in the document, valid asset id or not. Walks with its
// own list, so a deep document cannot overflow the stack. Thread-safe: pure.
std::set<std::string> collect_sop_asset_refs(const common::json::Value& document);

// `list_unreferenced_sop_assets`: the images `assets/<id>.png` (lower-case extension, a valid asset
// id as stem) whose id is not referenced; nothing for a missing or unreadable folder.
// Thread-safe.
std::vector<std::filesystem::path> list_unreferenced_sop_assets(const std::filesystem::path& draft_folder,
                                                                const std::set<std::string>& referenced);

}  // namespace vantorix::sop
