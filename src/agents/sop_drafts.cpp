#include "agents/sop_drafts.h"

#include "common/app_error.h"
#include "common/clock.h"
#include "common/random_text.h"
#include "context/application_identity.h"
#include "library/project/library_folder.h"
#include "library/project/path_text.h"
#include "settings/revision_file.h"
#include "sop/file/asset_path.h"
#include "sop/file/capture_file.h"
#include "sop/file/draft_write.h"
#include "sop/file/sop_path.h"
#include "sop/file/sop_store.h"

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
  file.created_at = file.updated_at = common::now_unix_ms();
  file.status = sop::CaptureStatus::Done;
  file.capture.app_version = std::string(context::kVersion);
  return file;
}

constexpr std::size_t kMaxSummaryCharacters = 300;
constexpr std::string_view kSopDocumentFile = "sop.json";

AppError message(std::string_view sentence) { return AppError::message(std::string(sentence)); }

// The first referenced image with an invalid id or no file, if any.
std::optional<std::string> missing_image(const fs::path& draft, const std::set<std::string>& refs) {
  for (const std::string& asset_id : refs) {
    auto path = sop::sop_asset_path(draft, asset_id);
    std::error_code error;
    if (!path || !fs::is_regular_file(*path, error)) return asset_id;
  }
  return std::nullopt;
}

// The length of the UTF-8 sequence led by `lead` (the text is valid UTF-8, as JSON text is).
std::size_t sequence_length(unsigned char lead) {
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
    const std::size_t length = std::min(sequence_length(lead), summary.size() - at);
    const bool c0_or_delete = lead < 0x20 || lead == 0x7F;
    // U+0080–U+009F are the two bytes C2 80 to C2 9F.
    const bool c1 = length == 2 && lead == 0xC2 && static_cast<unsigned char>(summary[at + 1]) <= 0x9F;
    if (!c0_or_delete && !c1) {
      kept.append(summary.substr(at, length));
      ++characters;
    }
    at += length;
  }
  return kept;
}

Result<std::uint64_t> save_agent_sop(const library::Library& library, std::string_view id,
                                     const common::json::Value& document,
                                     std::optional<std::uint64_t> expected_revision, std::string_view summary,
                                     const SopEditedSender& send) {
  auto draft = sop::check_sop_path(library.root(), id);
  if (!draft) return draft.error();
  auto capture = sop::read_sop_capture(*draft);
  if (!capture) return capture.error();
  if (capture->status == sop::CaptureStatus::Capturing) return message("This SOP is still being captured");
  const common::json::Value* blocks = document.find("blocks");
  if (!document.is_object() || blocks == nullptr || !blocks->is_array()) return message("Not a SOP document");
  const std::string text = common::json::to_pretty(document);
  if (text.size() > kMaxSopDocumentBytes) return message("This SOP is too large to save");

  std::uint64_t revision = 0;
  {
    auto lock = sop::lock_sop_store();
    if (!lock) return lock.error();
    const std::uint64_t current = sop::read_sop_revision(*draft);
    if (expected_revision && *expected_revision != current) {
      return AppError::message("This guide changed since you read it (you have revision " +
                               std::to_string(*expected_revision) + ", it is now " + std::to_string(current) +
                               "). Read it again with sop_get and retry.");
    }
    const std::set<std::string> refs = sop::collect_sop_asset_refs(document);
    if (auto missing = missing_image(*draft, refs)) {
      return AppError::message("Image " + *missing + " is not on this computer any more. Try again.");
    }
    if (auto written = sop::write_file_atomic_mkdir(*draft / kSopDocumentFile, text); !written) {
      return written.error();
    }
    revision = current + 1;
    if (auto written = sop::write_file_atomic_mkdir(*draft / settings::kRevisionFileName, sop::revision_json(revision));
        !written) {
      return written.error();
    }
    for (const fs::path& unreferenced : sop::list_unreferenced_sop_assets(*draft, refs)) {
      std::error_code ignored;
      fs::remove(unreferenced, ignored);
    }
  }
  send(SopEdited{std::string(id), revision, sop_edit_summary(summary), false});
  return revision;
}

Result<CreatedSop> create_agent_sop(const library::Library& library) {
  std::string id = common::random_uuid();
  auto draft = sop::check_sop_path(library.root(), id);
  if (!draft) return draft.error();
  if (auto sops = library::prepare_library_folder(library, draft->parent_path(), library::MissingLevels::Create);
      !sops) {
    return sops.error();
  }
  std::error_code error;
  if (fs::exists(fs::symlink_status(*draft, error))) return AppError::message(std::string(kCouldNotMakeSop));
  // create_directory answers false for a path taken in the meantime: never two agents in one draft.
  if (!fs::create_directory(*draft, error)) {
    if (error) return AppError::file(error.message());
    return AppError::message(std::string(kCouldNotMakeSop));
  }
  if (auto written = sop::write_sop_capture(*draft, empty_capture(id)); !written) return written.error();
  return CreatedSop{std::move(id), library::path_text(*draft), library::path_text(*draft / "assets")};
}

Result<void> delete_agent_sop(const library::Library& library, std::string_view id, const SopEditedSender& send) {
  auto draft = sop::check_sop_path(library.root(), id);
  if (!draft) return draft.error();
  if (auto capture = sop::read_sop_capture(*draft); !capture) return capture.error();
  const fs::path paths[] = {*draft};
  if (auto moved = library.trash().move_to_trash(paths); !moved) {
    return AppError::message("Could not move the SOP to the Trash: " + moved.error().display());
  }
  send(SopEdited{std::string(id), 0, std::string(kMovedToTheTrash), true});
  return {};
}

}  // namespace vantorix::agents
