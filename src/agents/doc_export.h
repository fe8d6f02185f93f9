#pragma once

#include "common/result.h"
#include "library/export/raw_body_request.h"
#include "library/project/library.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vantorix::agents {

inline constexpr std::string_view kDocExportsFolder = "doc-exports";
inline constexpr std::string_view kFileNameHeader = "file-name";
inline constexpr std::string_view kExpectedTheFileBytes = "Expected the file bytes";
inline constexpr std::string_view kMissingTheFileName = "Missing the file name";
inline constexpr std::string_view kExportTooLarge = "This export is too large";
inline constexpr std::uint64_t kMaxExportFileBytes = 314'572'800;

// `write_doc_export`: writes the request's bytes to `<library>/doc-exports/<file-name>`, replacing
// a file of that name, and answers its path. The name follows the export name rule with the
// documentation suffixes; the folder is made as needed and refused when any level of it is a link
// or no directory, so the file cannot land outside the library. An empty body is refused with the
// oversized body's sentence; a refusal writes nothing, and a failed write keeps the earlier file.
// Errors: "Expected the file bytes", "Missing the file name", "This export is too large", "Not an
// export file name", a File error. Thread-safe.
common::Result<std::string> write_doc_export(const library::Library& library, const library::RawBodyRequest& request);

}  // namespace vantorix::agents
