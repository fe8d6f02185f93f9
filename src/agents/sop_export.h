#pragma once

#include "common/result.h"
#include "library/export/raw_body_request.h"
#include "library/project/library.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vantorix::agents {

inline constexpr std::string_view kSopIdHeader = "sop-id";
inline constexpr std::string_view kMissingTheSopId = "Missing the SOP id";
inline constexpr std::string_view kGuideExportsFolder = "exports";
inline constexpr std::uint64_t kMaxExportTextBytes = 33'554'432;

// `write_sop_export`: writes `contents` as UTF-8 to `<draft>/exports/<fileName>` of the guide draft
// `id`, replacing a file of that name, and answers its path. The draft must exist; the name follows
// the export name rule with the guide suffixes; the folder is made as needed and refused when a
// level of it is a link or no directory. A refusal writes nothing. Errors: "This export is too
// large", "Not a Vantorix SOP", "That SOP no longer exists", "Not an export file name", a File
// error. Thread-safe.
common::Result<std::string> write_sop_export(const library::Library& library, std::string_view id,
                                             std::string_view file_name, std::string_view contents);

// `write_sop_export_file`: the same for the raw body of a request with the headers `sop-id` and
// `file-name`; an empty body is refused with the oversized body's sentence. Errors also:
// "Expected the file bytes", "Missing the SOP id", "Missing the file name". Thread-safe.
common::Result<std::string> write_sop_export_file(const library::Library& library,
                                                  const library::RawBodyRequest& request);

}  // namespace vantorix::agents
