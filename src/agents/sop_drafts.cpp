#include "agents/sop_drafts.h"

#include "common/app_error.h"
#include "common/clock.h"
#include "common/random_text.h"
#include "context/application_identity.h"
#include "library/project/library_folder.h"
#include "library/project/path_text.h"
#include "sop/file/capture_file.h"
#include "sop/file/sop_path.h"

#include <filesystem>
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

}  // namespace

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
