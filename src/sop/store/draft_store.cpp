/*
 * Does the file work behind listing, opening, saving and trashing SOP drafts. Each function that
 * takes an id sends it through check_sop_path first and goes no further when that refuses. A save
 * finishes the checks that need no lock, including turning the document into text, before it takes
 * the store lock. The revision check, the caller's own check, both writes and the image clean-up
 * then run in that order under the one lock.
 */
#include "sop/store/draft_store.h"

#include "common/json/utf8.h"
#include "settings/revision_file.h"
#include "sop/file/asset_path.h"
#include "sop/file/draft_write.h"
#include "sop/file/sop_document.h"
#include "sop/store/asset_refs.h"
#include "sop/store/revision.h"
#include "sop/store/sop_path.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace vantorix::sop {
namespace {

namespace fs = std::filesystem;
using common::AppError;

std::string conflict_message(std::uint64_t current, std::uint64_t base) {
  return "This SOP changed outside the review (now at revision " + std::to_string(current) + ", the review has " +
         std::to_string(base) + ").";
}

// Looks at the outer shape only: an object whose `blocks` is an array. `{"blocks":[]}` passes, and
// the entries are not examined.
bool is_sop_document(const json::Value& document) {
  const json::Value* blocks = document.is_object() ? document.find("blocks") : nullptr;
  return blocks != nullptr && blocks->is_array();
}

}  // namespace

std::vector<SopDraftSummary> list_sop_drafts(const fs::path& sops_folder) {
  std::vector<SopDraftSummary> summaries;
  std::error_code error;
  fs::directory_iterator listing(sops_folder, error);
  // With the error_code form a missing folder does not throw; it ends here as an empty list.
  if (error) return summaries;
  while (auto summary = scan_sop_drafts(listing)) summaries.push_back(*std::move(summary));
  // Creation times 5, 9, 5 come out as 9, 5, 5, the two equal ones still in listing order.
  std::ranges::stable_sort(summaries, std::ranges::greater{}, &SopDraftSummary::created_at);
  return summaries;
}

common::Result<SopDraftReply> get_sop_draft(const fs::path& sops_folder, std::string_view id) {
  auto folder = check_sop_path(sops_folder, id);
  if (!folder) return folder.error();
  auto capture = read_sop_capture(*folder);
  if (!capture) return capture.error();
  // Only the capture can fail the call; an unreadable document becomes null. Paths may hold bytes
  // that are not UTF-8, which a JSON string cannot carry, hence the lossy conversion.
  SopDraftReply reply{.capture = *std::move(capture),
                      .document = read_sop_document(*folder).value_or(json::Value()),
                      .revision = read_sop_revision(*folder),
                      .dir = json::utf8_lossy(folder->string()),
                      .assets_dir = json::utf8_lossy((*folder / kAssetsFolderName).string())};
  return reply;
}

common::Result<std::uint64_t> save_sop_document(const fs::path& sops_folder, SopStoreLock& store_lock,
                                                const DocumentSave& save) {
  auto folder = check_sop_path(sops_folder, save.id);
  if (!folder) return folder.error();
  auto capture = read_sop_capture(*folder);
  if (!capture) return capture.error();
  if (capture->status != CaptureStatus::Done) return AppError::message(std::string(kStillBeingCaptured));
  if (!is_sop_document(save.document)) return AppError::message(std::string(kNotASopDocument));
  // A tree from the JSON reader always writes; its nesting is bounded by that reader.
  const std::string text = json::to_pretty(save.document);
  // Measures the very text that is written below. Exactly 8,388,608 bytes still passes.
  if (text.size() > kMaxSopDocumentBytes) return AppError::message(std::string(kTooLargeToSave));

  // Must stay in scope until the return, since the revision read, the writes and the image removal
  // all rely on it.
  const auto held = store_lock.lock();
  if (auto usable = lock_sop_store(held); !usable) return usable.error();
  const std::uint64_t current = read_sop_revision(*folder);
  // Any difference counts, not just an older base: base 4 against current 5 is refused, and so is
  // 6 against 5. Without a base, or with overwrite, nothing is compared.
  if (!save.overwrite && save.base_revision && *save.base_revision != current) {
    return AppError::message(conflict_message(current, *save.base_revision));
  }
  const std::set<std::string> refs = collect_sop_asset_refs(save.document);
  if (save.check_before_write) {
    if (auto accepted = save.check_before_write({.folder = *folder, .current_revision = current, .refs = refs});
        !accepted) {
      return accepted.error();
    }
  }
  if (auto written = write_file_atomic_mkdir(*folder / kSopDocumentFileName, text); !written) return written.error();
  // Counts up from the number on disk, not from the caller's base: an overwrite with base 4 over
  // revision 7 stores 8.
  if (auto written = write_file_atomic_mkdir(*folder / settings::kRevisionFileName, revision_json(current + 1));
      !written) {
    return written.error();
  }
  // Comes after both writes, so a save that failed earlier has removed no image the old document
  // may still name.
  remove_unreferenced_sop_assets(*folder, refs, fs::file_time_type::clock::now());
  return current + 1;
}

common::Result<void> delete_sop_draft(const fs::path& sops_folder, platform::Trash& trash, std::string_view id) {
  auto folder = check_sop_path(sops_folder, id);
  if (!folder) return folder.error();
  std::error_code error;
  // A missing capture and a failed lookup get the same answer, and the Trash is not asked in
  // either case.
  const fs::file_status capture = fs::status(*folder / kCaptureFileName, error);
  if (error || !fs::exists(capture)) return AppError::message(std::string(kSopNoLongerExists));
  const std::array<fs::path, 1> paths{*folder};
  if (auto moved = trash.move_to_trash(paths); !moved) {
    return AppError::message(std::string(kCouldNotTrashSop) + moved.error().display());
  }
  return {};
}

}  // namespace vantorix::sop
