#include "agents/doc_export.h"

#include "agents/export_file_name.h"
#include "common/atomic_file.h"
#include "library/project/library_folder.h"
#include "library/project/path_text.h"

#include <filesystem>

namespace vantorix::agents {
namespace {

using common::AppError;
using common::Result;

AppError message(std::string_view sentence) { return AppError::message(std::string(sentence)); }

}  // namespace

Result<std::string> write_doc_export(const library::Library& library, const library::RawBodyRequest& request) {
  if (!request.bytes) return message(kExpectedTheFileBytes);
  auto given = request.optional_header(kFileNameHeader);
  if (!given) return message(kMissingTheFileName);
  if (request.bytes->empty() || request.bytes->size() > kMaxExportFileBytes) return message(kExportTooLarge);
  auto name = check_export_file_name(*given, kDocExportSuffixes);
  if (!name) return name.error();

  const std::filesystem::path folder = library.root() / kDocExportsFolder;
  if (auto prepared = library::prepare_library_folder(library, folder, library::MissingLevels::Create); !prepared) {
    return prepared.error();
  }
  const std::filesystem::path target = folder / *name;
  if (auto written = common::write_file_atomic(target, *request.bytes); !written) return written.error();
  return library::path_text(target);
}

}  // namespace vantorix::agents
