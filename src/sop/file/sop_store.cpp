/*
 * Holds the pieces a document save is built from: the store lock, the revision read and its JSON
 * text, and the search for images no longer in use. The ids gathered from a document are meant as
 * the `referenced` set of the asset listing, which reports files and deletes none.
 */
#include "sop/file/sop_store.h"

#include "settings/revision_file.h"
#include "sop/file/asset_path.h"

#include <array>
#include <system_error>

namespace vantorix::sop {
namespace {

namespace fs = std::filesystem;
namespace json = common::json;

constexpr std::array<std::string_view, 5> kReferenceKeys = {"assetId", "sourceAssetId", "renderedAssetId",
                                                            "coverAssetId", "logoAssetId"};

bool is_reference_key(std::string_view key) {
  for (std::string_view reference : kReferenceKeys) {
    if (key == reference) return true;
  }
  return false;
}

}  // namespace

common::Result<std::unique_lock<std::mutex>> lock_sop_store() {
  // A local static is created once, even when threads make the first call together. The lock lasts
  // as long as the caller keeps the returned object, and a thread that already holds it must not
  // call again.
  static std::mutex store;
  return std::unique_lock<std::mutex>(store);
}

std::uint64_t read_sop_revision(const fs::path& draft_folder) {
  return settings::load_revision(draft_folder / settings::kRevisionFileName);
}

std::string revision_json(std::uint64_t revision) { return json::to_compact(settings::RevisionFile{revision}); }

std::set<std::string> collect_sop_asset_refs(const json::Value& document) {
  std::set<std::string> refs;
  std::vector<const json::Value*> to_visit{&document};
  while (!to_visit.empty()) {
    // The list holds pointers into the document, which must stay unchanged during the walk. Taking
    // from the back visits the values out of document order, which does not matter as the result
    // is a set.
    const json::Value* value = to_visit.back();
    to_visit.pop_back();
    if (value->is_array()) {
      for (const json::Value& element : value->as_array()) to_visit.push_back(&element);
    } else if (value->is_object()) {
      for (const json::Member& member : value->members()) {
        if (is_reference_key(member.key) && member.value.is_string()) refs.insert(member.value.as_string());
        // Pushed whether or not the key matched, so an object or array under a reference key is
        // searched too.
        to_visit.push_back(&member.value);
      }
    }
  }
  return refs;
}

std::vector<fs::path> list_unreferenced_sop_assets(const fs::path& draft_folder,
                                                   const std::set<std::string>& referenced) {
  std::vector<fs::path> unreferenced;
  std::error_code error;
  fs::directory_iterator entries(draft_folder / kAssetsFolderName, error);
  if (error) return unreferenced;
  for (; entries != fs::directory_iterator(); entries.increment(error)) {
    if (error) break;  // a step that fails ends the list with what was read
    const fs::path& path = entries->path();
    if (path.extension() != ".png") continue;
    // A valid asset id is ASCII, so a stem that is not valid UTF-8 is never one.
    const std::string stem = path.stem().string();
    // A stem that is no asset id is passed over even though nothing refers to it, so a caller that
    // deletes the listed files leaves foreign images alone.
    if (!is_valid_sop_asset_id(stem) || referenced.contains(stem)) continue;
    unreferenced.push_back(path);
  }
  return unreferenced;
}

}  // namespace vantorix::sop
