/*
 * Writes an agent's exported guide into the exports folder of that guide's draft. The two entry
 * points, one for text and one for a raw request body, check what is particular to their input and
 * then share one path that checks the draft and the file name before it creates or writes
 * anything.
 */
#include "agents/sop_export.h"

#include "agents/export_file_name.h"
#include "common/atomic_file.h"
#include "library/project/library_folder.h"
#include "library/project/path_text.h"
#include "sop/file/capture_file.h"
#include "sop/store/sop_path.h"

#include <filesystem>

namespace vantorix::agents {
namespace {

using common::AppError;
using common::Result;

AppError message(std::string_view sentence) { return AppError::message(std::string(sentence)); }

// Writes the bytes once every check has passed: the draft exists and the name is an export name.
Result<std::string> write_checked(const library::Library& library, std::string_view id, std::string_view file_name,
                                  std::string_view bytes) {
  auto draft = sop::check_sop_path(library.root() / sop::kSopsFolderName, id);
  if (!draft) return draft.error();
  // Reading the capture file proves that the draft exists and is readable; its contents are not
  // used.
  if (auto capture = sop::read_sop_capture(*draft); !capture) return capture.error();
  // The name is checked before the folder is prepared, so a refused name leaves no new exports
  // folder behind.
  auto name = check_export_file_name(file_name, kGuideExportSuffixes);
  if (!name) return name.error();
  const std::filesystem::path folder = *draft / kGuideExportsFolder;
  if (auto prepared = library::prepare_library_folder(library, folder, library::MissingLevels::Create); !prepared) {
    return prepared.error();
  }
  const std::filesystem::path target = folder / *name;
  if (auto written = common::write_file_atomic(target, bytes); !written) return written.error();
  return library::path_text(target);
}

}  // namespace

Result<std::string> write_sop_export(const library::Library& library, std::string_view id, std::string_view file_name,
                                     std::string_view contents) {
  // The limit is inclusive: exactly 33,554,432 bytes still pass.
  if (contents.size() > kMaxExportTextBytes) return message(kExportTooLarge);
  return write_checked(library, id, file_name, contents);
}

Result<std::string> write_sop_export_file(const library::Library& library, const library::RawBodyRequest& request) {
  // This comes first because the size test below dereferences the bytes. The headers are tested
  // before the size, so a request lacking its id and also too large is answered about the id.
  if (!request.bytes) return message(kExpectedTheFileBytes);
  auto id = request.optional_header(kSopIdHeader);
  if (!id) return message(kMissingTheSopId);
  auto name = request.optional_header(kFileNameHeader);
  if (!name) return message(kMissingTheFileName);
  if (request.bytes->empty() || request.bytes->size() > kMaxExportFileBytes) return message(kExportTooLarge);
  return write_checked(library, *id, *name, *request.bytes);
}

}  // namespace vantorix::agents
