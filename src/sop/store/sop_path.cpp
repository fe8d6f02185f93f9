/*
 * Checks the id before joining it, because the path operator would let an absolute id replace the
 * folder altogether.
 */
#include "sop/store/sop_path.h"

#include "sop/file/capture_file.h"
#include "sop/file/draft_id.h"

#include <string>

namespace vantorix::sop {

common::Result<std::filesystem::path> check_sop_path(const std::filesystem::path& sops_folder, std::string_view id) {
  if (!is_sop_draft_id(id)) return common::AppError::message(std::string(kNotAVantorixSop));
  return sops_folder / id;
}

}  // namespace vantorix::sop
