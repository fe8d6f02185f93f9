/*
 * Reads the guide file an agent names by path and returns its text. The path is resolved first,
 * and the checks on place, kind, extension and size all use the resolved path, so a link is judged
 * by its target. The contents are read only after those checks and must then prove to be valid
 * UTF-8.
 */
#include "agents/sop_import_file.h"

#include "common/ascii_case.h"
#include "common/json/utf8.h"
#include "common/path_inside.h"
#include "common/white_space.h"
#include "common/whole_file.h"

#include <system_error>
#include <utility>

namespace vantorix::agents {
namespace {

namespace fs = std::filesystem;
using common::AppError;
using common::Result;

AppError message(std::string_view sentence) { return AppError::message(std::string(sentence)); }

// The data folder as the resolved path is compared with it; as given when it cannot be resolved.
fs::path resolved_folder(const fs::path& folder) {
  std::error_code error;
  fs::path canonical = fs::canonical(folder, error);
  return error ? folder.lexically_normal() : canonical;
}

}  // namespace

Result<std::string> read_sop_import_file(std::string_view path, const fs::path& data_folder) {
  const std::string_view given = common::trim_white_space(path);
  if (given.empty() || given.front() != '/') return message(kGiveTheFullPath);
  std::error_code error;
  // canonical fails for a path that does not exist, so this call is also the existence test.
  const fs::path file = fs::canonical(fs::path(given), error);
  if (error) return message(kNoSuchImportFile);
  const fs::path private_folder = resolved_folder(data_folder);
  if (file == private_folder || common::is_strictly_inside(file, private_folder)) return message(kNoSuchImportFile);
  // The extension is the target's: a link guide.json that leads to notes.txt is refused.
  if (!fs::is_regular_file(file, error) || !common::equals_ignoring_ascii_case(file.extension().string(), ".json")) {
    return message(kImportTakesJson);
  }
  const auto size = fs::file_size(file, error);
  if (error) return AppError::file(error.message());
  // Refuses a large file before any of it is read; the bounded read below enforces the same limit
  // again.
  if (size > kMaxImportBytes) return message(kImportTooLarge);
  auto text = common::read_whole_file_within(file, kMaxImportBytes);
  if (!text) return text.error();
  // The file grew past the bound between looking at its size and reading it.
  if (!*text) return message(kImportTooLarge);
  if (!common::json::is_valid_utf8(**text)) return message(kImportNotText);
  return std::move(**text);
}

}  // namespace vantorix::agents
