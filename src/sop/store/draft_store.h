#pragma once

#include "common/json/json.h"
#include "common/result.h"
#include "platform/trash.h"
#include "sop/file/capture_file.h"
#include "sop/file/draft_summary.h"
#include "sop/store/store_lock.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The guide drafts as the review and the library see them: listed, opened, saved with a revision
// check, and moved to the Trash. Every function takes the `sops` folder of the library and an id
// from the interface, which check_sop_path turns into a folder. Main thread: the dispatcher's
// short commands; saves of another thread are kept apart by the SOP store lock.
namespace vantorix::sop {

inline constexpr std::string_view kStillBeingCaptured = "This SOP is still being captured";
inline constexpr std::string_view kNotASopDocument = "Not a SOP document";
inline constexpr std::string_view kTooLargeToSave = "This SOP is too large to save";
inline constexpr std::string_view kCouldNotTrashSop = "Could not move the SOP to the Trash: ";
// The most bytes `sop.json` may hold in its written (pretty) form.
inline constexpr std::size_t kMaxSopDocumentBytes = 8'388'608;

// The reply of get_sop_draft, compact with the keys in this order.
struct SopDraftReply {
  SopCaptureFile capture;
  json::Value document;  // null when the draft has no readable document
  std::uint64_t revision = 0;
  std::string dir;
  std::string assets_dir;
};

constexpr auto json_record(json::Tag<SopDraftReply>) {
  using R = SopDraftReply;
  return json::record<R>("SopDraftReply", json::required("capture", &R::capture),
                         json::required("document", &R::document), json::required("revision", &R::revision),
                         json::required("dir", &R::dir), json::required("assetsDir", &R::assets_dir));
}

// Every finished draft, newest `createdAt` first; drafts created at the same time keep the
// listing's order. Empty when the folder cannot be listed.
std::vector<SopDraftSummary> list_sop_drafts(const std::filesystem::path& sops_folder);

// The draft's capture, document and revision. Fails with "Not a Vantorix SOP" for an id that is
// not a draft id and with read_sop_capture's errors.
common::Result<SopDraftReply> get_sop_draft(const std::filesystem::path& sops_folder, std::string_view id);

// What a caller of save_sop_document sees under the store lock, once the revision check passed and
// before anything is written.
struct LockedSave {
  const std::filesystem::path& folder;
  std::uint64_t current_revision = 0;
  const std::set<std::string>& refs;  // collect_sop_asset_refs of the new document
};

struct DocumentSave {
  std::string_view id;
  const json::Value& document;
  std::optional<std::uint64_t> base_revision;  // none saves over whatever is current
  bool overwrite = false;                      // the user keeps their changes over a changed document
  // A caller's own refusal under the lock, its error the save's answer: an agent words its
  // revision conflict for an agent and refuses a document naming an image that is gone. It runs
  // with the lock held, so it must not save itself.
  std::function<common::Result<void>(const LockedSave&)> check_before_write = {};
};

// Replaces the draft's document and answers its new revision. Checks run in a fixed order and
// nothing is written before the first that fails: the id, the capture (which must be done), the
// document's shape and written size, the store lock, the revision, then check_before_write.
// `sop.json` and then `revision.json` are replaced atomically, so a crash leaves the old document
// or the new, and the revision never ahead of the document. Images the document no longer names
// go afterwards, except those modified in the last kFreshImageGrace.
common::Result<std::uint64_t> save_sop_document(const std::filesystem::path& sops_folder, SopStoreLock& store_lock,
                                                const DocumentSave& save);

// Moves the draft folder with everything in it to the Trash. "That SOP no longer exists" without
// a `capture.json`; "Could not move the SOP to the Trash: {}" when the Trash refuses.
common::Result<void> delete_sop_draft(const std::filesystem::path& sops_folder, platform::Trash& trash,
                                      std::string_view id);

}  // namespace vantorix::sop
