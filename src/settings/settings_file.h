#pragma once

#include "common/json/json.h"
#include "common/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// How the records of the data folder reach the disk and come back.
namespace vantorix::settings {

namespace json = common::json;

// The sentence of a settings save whose owner's state cannot be locked after the file was written.
inline constexpr std::string_view kSettingsUnavailable = "Settings are unavailable";

// Files that hold secrets' digests are readable by their owner only.
inline constexpr std::filesystem::perms kOwnerOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// The whole content of a file; none when it is missing or cannot be read.
std::optional<std::string> read_text_file(const std::filesystem::path& file);

// A stored record, or none when the file is missing, unreadable or does not read as T. Never
// writes: a bad file stays as it is until the next save replaces it.
template <class T>
std::optional<T> load_record_file(const std::filesystem::path& file) {
  auto text = read_text_file(file);
  if (!text) return std::nullopt;
  auto record = json::from_text<T>(*text);
  if (!record) return std::nullopt;
  return *std::move(record);
}

// Creates the file's folder when missing (with its parents), then replaces the file with `text`
// through a temporary file and a rename, so that a crash leaves the old content or the new one,
// never a truncated file. `permissions`, when given, are the file's exact mode.
// Fails with a File error with the system's text; the old file is then untouched.
common::Result<void> write_text_file(const std::filesystem::path& file, std::string_view text,
                                     std::optional<std::filesystem::perms> permissions = std::nullopt);

// The record's pretty text, written as write_text_file does.
template <class T>
common::Result<void> save_record_file(const std::filesystem::path& file, const T& record,
                                      std::optional<std::filesystem::perms> permissions = std::nullopt) {
  return write_text_file(file, json::to_pretty(record), permissions);
}

}  // namespace vantorix::settings
