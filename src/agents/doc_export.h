#pragma once

#include "agents/doc_export_images.h"
#include "common/atomic_file.h"
#include "common/json/json.h"
#include "common/result.h"
#include "library/project/library.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::agents {

inline constexpr std::string_view kDocExportsFolder = "doc-exports";
inline constexpr std::string_view kNotAnExportEntry = "The export holds a file that cannot be written";
inline constexpr std::string_view kExportImagesGone = "The export's pictures are no longer here. Export it again.";

// One file of a documentation export's archive: a text (deflated), or a picture of the export's
// batch by its place there (stored as downloaded).
struct DocExportEntry {
  std::string path;
  std::optional<std::string> text;
  std::optional<std::uint64_t> image;

  friend bool operator==(const DocExportEntry&, const DocExportEntry&) = default;
};

constexpr auto json_record(common::json::Tag<DocExportEntry>) {
  namespace json = common::json;
  using E = DocExportEntry;
  return json::record<E>("DocExportEntry", json::required("path", &E::path), json::optional("text", &E::text),
                         json::optional("image", &E::image));
}

// What `write_doc_export` writes: the file's name, the batch of pictures it takes (none for an
// export without pictures) and the archive's files in their order.
struct DocExportPlan {
  std::string file_name;
  std::optional<std::string> images;
  std::vector<DocExportEntry> entries;
};

// The reply of `write_doc_export`: the file's path and its size.
struct WrittenDocExport {
  std::string path;
  std::uint64_t bytes = 0;

  friend bool operator==(const WrittenDocExport&, const WrittenDocExport&) = default;
};

constexpr auto json_record(common::json::Tag<WrittenDocExport>) {
  namespace json = common::json;
  using W = WrittenDocExport;
  return json::record<W>("WrittenDocExport", json::required("path", &W::path), json::required("bytes", &W::bytes));
}

// What a written export leaves to free: the batch's pictures, and the writer that holds the content
// of the file it replaced until it is destroyed. Giving tens of megabytes back to the system takes
// milliseconds that nobody need wait for: the caller frees this after answering.
struct SpentDocExport {
  std::vector<std::string> pictures;
  common::AtomicFileWriter replaced;
};

struct DocExportOutcome {
  WrittenDocExport written;
  SpentDocExport spent;
};

// `write_doc_export`: writes the plan's archive (a zip, or a Word file, which is one) to
// `<library>/doc-exports/<file name>`, replacing a file of that name, and answers its path and size
// with what is left to free. The name follows the export name rule with the documentation
// suffixes; an entry's path is relative, of names that are not "." or "..", without "\" or control
// characters, given once, with a text or a picture of the batch that was downloaded. The batch is
// taken whatever the outcome, so a refused plan frees its pictures. No entries, or more than 300
// MiB of them, is "This export is too large". The folder is made as needed and refused when any
// level of it is a link or no directory; the archive is written beside its target and renamed over
// it once it is on disk, so a refusal or failure writes nothing and keeps the earlier file.
// Errors: "Not an export file name", "The export holds a file that cannot be written", "The
// export's pictures are no longer here. Export it again.", "This export is too large", a File
// error. Thread-safe; blocks on the disk.
common::Result<DocExportOutcome> write_doc_export(const library::Library& library, DocExportImages& images,
                                                  const DocExportPlan& plan, std::chrono::system_clock::time_point now);

}  // namespace vantorix::agents
