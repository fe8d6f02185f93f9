/*
 * Creates, saves and deletes guide drafts for an agent, on top of the draft store's own functions.
 * Each operation works out the drafts folder from the library root and hands the first error it
 * meets back to its caller. Saving and deleting end with one event to the sender, reached only
 * once the store has reported success; creating sends none. Saving gives its own checks to the
 * store as a callback, so they judge the revision and folder the store reports during the save.
 */
#include "agents/sop_drafts.h"

#include "common/app_error.h"
#include "common/clock.h"
#include "common/random_text.h"
#include "context/application_identity.h"
#include "library/project/library_folder.h"
#include "library/project/path_text.h"
#include "sop/file/asset_path.h"
#include "sop/file/capture_file.h"
#include "sop/store/draft_store.h"
#include "sop/store/sop_path.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <system_error>

namespace vantorix::agents {
namespace {

namespace fs = std::filesystem;
using common::AppError;
using common::Result;

constexpr std::string_view kCouldNotMakeSop = "Could not make a new SOP. Try again.";
constexpr std::string_view kMovedToTheTrash = "Moved to the Trash";

// The capture file of a draft no capture session made: finished, empty, and the version alone.
sop::SopCaptureFile empty_capture(std::string id) {
  sop::SopCaptureFile file;
  file.id = std::move(id);
  // One clock reading serves both times, so a new draft has equal creation and update times.
  file.created_at = file.updated_at = common::now_unix_ms();
  file.status = sop::CaptureStatus::Done;
  file.capture.app_version = std::string(context::kVersion);
  return file;
}

// Counted in code points, not bytes: 300 characters of three bytes each keep 900 bytes.
constexpr std::size_t kMaxSummaryCharacters = 300;

fs::path sops_folder(const library::Library& library) { return library.root() / sop::kSopsFolderName; }

// The first referenced image with an invalid id or no file, if any.
std::optional<std::string> missing_image(const fs::path& draft, const std::set<std::string>& refs) {
  for (const std::string& asset_id : refs) {
    // An id that gives no path counts as missing, like a path without a regular file. A failed
    // look at the disk does not throw and ends as missing too. The set is ordered, so of several
    // missing images the smallest id is reported.
    auto path = sop::sop_asset_path(draft, asset_id);
    std::error_code error;
    if (!path || !fs::is_regular_file(*path, error)) return asset_id;
  }
  return std::nullopt;
}

// The length of the UTF-8 sequence led by `lead` (the text is valid UTF-8, as JSON text is).
std::size_t sequence_length(unsigned char lead) {
  // C3 gives 2, E2 gives 3 and F0 gives 4. A stray continuation byte would be taken for the start
  // of two bytes, which is why the text has to be valid.
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

}  // namespace

std::string sop_edit_summary(std::string_view summary) {
  std::string kept;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < summary.size() && characters < kMaxSummaryCharacters;) {
    const auto lead = static_cast<unsigned char>(summary[at]);
    // The bound keeps a sequence cut off at the end inside the text: a last byte E2 gives 1, not
    // 3. It also means that a length of 2 guarantees the second byte read below.
    const std::size_t length = std::min(sequence_length(lead), summary.size() - at);
    const bool c0_or_delete = lead < 0x20 || lead == 0x7F;
    // U+0080–U+009F are the two bytes C2 80 to C2 9F.
    const bool c1 = length == 2 && lead == 0xC2 && static_cast<unsigned char>(summary[at + 1]) <= 0x9F;
    if (!c0_or_delete && !c1) {
      kept.append(summary.substr(at, length));
      // Only kept characters count towards the limit, so "a", a line feed and "b" use two of the
      // 300.
      ++characters;
    }
    at += length;
  }
  return kept;
}

Result<std::uint64_t> save_agent_sop(sop::SopStoreLock& store_lock, const library::Library& library,
                                     std::string_view id, const common::json::Value& document,
                                     std::optional<std::uint64_t> expected_revision, std::string_view summary,
                                     const SopEditedSender& send) {
  // The agent's revision check is its own, worded for an agent; the review's is left out.
  const auto agent_checks = [expected_revision](const sop::LockedSave& locked) -> Result<void> {
    // Without an expected revision the save goes ahead at any current one. This test precedes the
    // image test, so an agent that has revision 4 of a draft now at 5 is told to read again before
    // it hears about images.
    if (expected_revision && *expected_revision != locked.current_revision) {
      return AppError::message("This guide changed since you read it (you have revision " +
                               std::to_string(*expected_revision) + ", it is now " +
                               std::to_string(locked.current_revision) + "). Read it again with sop_get and retry.");
    }
    if (auto missing = missing_image(locked.folder, locked.refs)) {
      return AppError::message("Image " + *missing + " is not on this computer any more. Try again.");
    }
    return {};
  };
  auto revision = sop::save_sop_document(sops_folder(library), store_lock,
                                         {.id = id,
                                          .document = document,
                                          .base_revision = std::nullopt,
                                          .check_before_write = agent_checks});
  if (!revision) return revision.error();
  send(SopEdited{std::string(id), *revision, sop_edit_summary(summary), false});
  return *revision;
}

Result<CreatedSop> create_agent_sop(const library::Library& library) {
  std::string id = common::random_uuid();
  auto draft = sop::check_sop_path(sops_folder(library), id);
  if (!draft) return draft.error();
  // Only the parent is made here. The draft's own folder is left to create_directory below, whose
  // answer tells whether this call was the one that made it.
  if (auto sops = library::prepare_library_folder(library, draft->parent_path(), library::MissingLevels::Create);
      !sops) {
    return sops.error();
  }
  std::error_code error;
  // symlink_status looks at the link itself, so a link whose target is gone still counts as taken;
  // following it would report nothing there.
  if (fs::exists(fs::symlink_status(*draft, error))) return AppError::message(std::string(kCouldNotMakeSop));
  // create_directory answers false for a path taken in the meantime: never two agents in one draft.
  if (!fs::create_directory(*draft, error)) {
    // A false answer with an error is a real file failure; false without one means that a
    // directory is already there.
    if (error) return AppError::file(error.message());
    return AppError::message(std::string(kCouldNotMakeSop));
  }
  if (auto written = sop::write_sop_capture(*draft, empty_capture(id)); !written) return written.error();
  return CreatedSop{std::move(id), library::path_text(*draft), library::path_text(*draft / "assets")};
}

Result<void> delete_agent_sop(const library::Library& library, std::string_view id, const SopEditedSender& send) {
  if (auto deleted = sop::delete_sop_draft(sops_folder(library), library.trash(), id); !deleted) return deleted.error();
  send(SopEdited{std::string(id), 0, std::string(kMovedToTheTrash), true});
  return {};
}

}  // namespace vantorix::agents
