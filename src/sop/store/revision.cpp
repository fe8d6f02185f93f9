/*
 * Ties the settings module's revision record to a draft folder; loading touches the disk, while
 * revision_json only makes the text and leaves writing to its caller.
 */
#include "sop/store/revision.h"

#include "common/json/json.h"
#include "settings/revision_file.h"

namespace vantorix::sop {

std::uint64_t read_sop_revision(const std::filesystem::path& draft_folder) {
  return settings::load_revision(draft_folder / settings::kRevisionFileName);
}

std::string revision_json(std::uint64_t revision) { return common::json::to_compact(settings::RevisionFile{revision}); }

}  // namespace vantorix::sop
