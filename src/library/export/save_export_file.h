#pragma once

#include "common/result.h"
#include "platform/dialogs.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kCannotSaveKind = "Vantorix can't save that kind of file";
inline constexpr std::string_view kFileTooLarge = "The file is too large to save";
inline constexpr std::string_view kNoDownloadsFolder = "No Downloads folder";
inline constexpr std::string_view kUnusableLocation = "Unusable location: ";

// The document-like files the save panel writes, compared in ASCII lower case. "har" is a bug
// report's network log, JSON text as "json" is.
inline constexpr std::array<std::string_view, 10> kDocumentExtensions = {"docx", "zip", "html", "htm", "xml",
                                                                         "json", "md",  "txt",  "pdf", "har"};
inline constexpr std::size_t kMaxSavedFileBytes = 524'288'000;
inline constexpr std::size_t kMaxCleanedNameCharacters = 150;

// Saving a file that the interface built in memory (a document or bug-report export) where the
// user chooses with the save panel.

// The name the panel proposes for a name from the interface: its last path element, without
// white space at either end and without leading dots, cut to 150 characters, every character
// other than a letter, a digit, space, "-", "_", ".", "(" or ")" made "-", trimmed again. Fails
// with kCannotSaveKind unless both the name given and the cleaned name end in a document
// extension. Thread-safe: pure.
common::Result<std::string> clean_export_file_name(std::string_view name);

// Refuses bodies past kMaxSavedFileBytes, proposes the first free name in the Downloads folder
// of `home` ("No Downloads folder" without a home), shows the save panel with the one filter of
// the name's extension and writes the bytes where the user chose, replacing whatever the user
// chose to replace (atomically, never through a link at that place). The written path as text;
// none when the user cancels. Blocks until the user answers: run it on the pool for blocking work.
common::Result<std::optional<std::string>> save_export_file(platform::Dialogs& dialogs,
                                                            const std::optional<std::filesystem::path>& home,
                                                            std::string_view cleaned_name, std::string_view bytes);

}  // namespace vantorix::library
