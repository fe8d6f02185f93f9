#include "agents/doc_export.h"

#include "agents/export_file_name.h"
#include "common/atomic_file.h"
#include "library/project/library_folder.h"
#include "library/project/path_text.h"
#include "platform/zip_writer.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace vantorix::agents {
namespace {

namespace fs = std::filesystem;
using common::AppError;
using common::Result;

// The zip format's clock starts in 1980; the first of February keeps every time zone inside it.
constexpr std::chrono::sys_days kEarliestZipTime{std::chrono::year(1980) / std::chrono::February / 1};
constexpr std::size_t kMaxEntryPathBytes = 1024;

AppError message(std::string_view sentence) { return AppError::message(std::string(sentence)); }

bool is_entry_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && std::ranges::none_of(name, [](char c) {
    return c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
}

// A relative path of plain names, so that no entry unpacks outside the archive's folder.
bool is_entry_path(std::string_view path) {
  if (path.empty() || path.size() > kMaxEntryPathBytes) return false;
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    if (!is_entry_name(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start))) {
      return false;
    }
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

// The archive's files over the plan's texts and the batch's pictures; the bytes stay where they are.
Result<std::vector<platform::ZipEntry>> archive_entries(const DocExportPlan& plan,
                                                        const std::vector<std::string>& pictures) {
  std::vector<platform::ZipEntry> entries;
  std::set<std::string_view> paths;
  std::uint64_t total = 0;
  for (const DocExportEntry& entry : plan.entries) {
    if (!is_entry_path(entry.path) || !paths.insert(entry.path).second ||
        entry.text.has_value() == entry.image.has_value()) {
      return message(kNotAnExportEntry);
    }
    if (entry.text) {
      entries.push_back({entry.path, *entry.text, platform::ZipEntry::Method::Deflate});
    } else {
      if (*entry.image >= pictures.size() || pictures[*entry.image].empty()) return message(kNotAnExportEntry);
      entries.push_back({entry.path, pictures[*entry.image], platform::ZipEntry::Method::Store});
    }
    total += entries.back().bytes.size();
  }
  if (entries.empty() || total > kMaxExportFileBytes) return message(kExportTooLarge);
  return entries;
}

}  // namespace

Result<DocExportOutcome> write_doc_export(const library::Library& library, DocExportImages& images,
                                          const DocExportPlan& plan, std::chrono::system_clock::time_point now) {
  // Taken first, so that a refused plan does not keep its pictures until they expire.
  std::vector<std::string> pictures;
  if (plan.images) {
    auto taken = images.take(*plan.images);
    if (!taken) return message(kExportImagesGone);
    pictures = *std::move(taken);
  }
  auto name = check_export_file_name(plan.file_name, kDocExportSuffixes);
  if (!name) return name.error();
  auto entries = archive_entries(plan, pictures);
  if (!entries) return entries.error();

  const fs::path folder = library.root() / kDocExportsFolder;
  if (auto prepared = library::prepare_library_folder(library, folder, library::MissingLevels::Create); !prepared) {
    return prepared.error();
  }
  const fs::path target = folder / *name;
  auto writer = common::AtomicFileWriter::open_hidden(target);
  if (!writer) return writer.error();
  // The library writes into the writer's file, which the writer then renames. An export is made
  // again from the account at will, so it is not forced to disk: the rename alone keeps a crash of
  // the application from leaving part of a file under the export's name.
  const fs::path temporary = writer->temporary_path();
  const auto modified = std::max<std::chrono::system_clock::time_point>(now, kEarliestZipTime);
  if (auto written = platform::write_zip_into(temporary, *entries, modified); !written) {
    return written.error();  // the writer, dropped, removes its file
  }
  std::error_code error;
  const std::uint64_t size = fs::file_size(temporary, error);
  if (error) return AppError::file(error);
  if (auto committed = writer->commit(common::AtomicFileWriter::Durability::InSystem); !committed) {
    return committed.error();
  }
  return DocExportOutcome{WrittenDocExport{library::path_text(target), size},
                          SpentDocExport{std::move(pictures), *std::move(writer)}};
}

}  // namespace vantorix::agents
