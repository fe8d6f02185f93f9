/*
 * Finds the image ids a document mentions and deletes the draft images it does not. The set from
 * collect_sop_asset_refs is what the other two functions expect as `referenced`, so it has to be
 * gathered from the current document before a removal.
 */
#include "sop/store/asset_refs.h"

#include "sop/file/asset_path.h"
#include "sop/file/unreferenced_assets.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>

namespace vantorix::sop {
namespace {

namespace fs = std::filesystem;
namespace json = common::json;

// An image id stored under a key not listed here does not count as a reference, and its image can
// be deleted.
constexpr std::array<std::string_view, 5> kReferenceKeys = {"assetId", "sourceAssetId", "renderedAssetId",
                                                            "coverAssetId", "logoAssetId"};

bool is_reference_key(std::string_view key) { return std::ranges::find(kReferenceKeys, key) != kReferenceKeys.end(); }

}  // namespace

std::set<std::string> collect_sop_asset_refs(const json::Value& document) {
  std::set<std::string> refs;
  // Holds pointers into the document, which must stay unchanged during the walk.
  std::vector<const json::Value*> to_visit{&document};
  while (!to_visit.empty()) {
    const json::Value* value = to_visit.back();
    to_visit.pop_back();
    if (value->is_array()) {
      for (const json::Value& element : value->as_array()) to_visit.push_back(&element);
    } else if (value->is_object()) {
      for (const json::Member& member : value->members()) {
        if (is_reference_key(member.key) && member.value.is_string()) refs.insert(member.value.as_string());
        to_visit.push_back(&member.value);
      }
    }
  }
  return refs;
}

std::vector<fs::path> list_unreferenced_sop_assets(const fs::path& draft_folder,
                                                   const std::set<std::string>& referenced) {
  std::vector<fs::path> paths;
  std::error_code error;
  fs::directory_iterator listing(draft_folder / kAssetsFolderName, error);
  // A folder that cannot be opened yields an empty list, so nothing is deleted.
  if (error) return paths;
  while (auto path = next_unreferenced_sop_asset(listing, referenced)) paths.push_back(*std::move(path));
  return paths;
}

void remove_unreferenced_sop_assets(const fs::path& draft_folder, const std::set<std::string>& referenced,
                                    fs::file_time_type now) {
  // The list is complete before the first deletion, so the folder is not changed while it is being
  // read.
  for (const fs::path& image : list_unreferenced_sop_assets(draft_folder, referenced)) {
    std::error_code error;
    const fs::file_time_type modified = fs::last_write_time(image, error);
    // An image modified 45 seconds before `now` is spared and one of 90 seconds goes. An
    // unreadable time also spares it.
    if (error || modified > now - kFreshImageGrace) continue;
    // A failed removal only leaves an image that a later save removes.
    fs::remove(image, error);
  }
}

}  // namespace vantorix::sop
