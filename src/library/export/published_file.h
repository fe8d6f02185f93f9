#pragma once

#include "common/json/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::library {

namespace json = common::json;

// A kept time range of the source recording, in milliseconds, handed over with a rendered file.
struct SourceRange {
  double start_ms = 0;
  double end_ms = 0;
  json::Value unknown_members;

  friend bool operator==(const SourceRange&, const SourceRange&) = default;
};

constexpr auto json_record(json::Tag<SourceRange>) {
  return json::record<SourceRange>("SourceRange", json::required("startMs", &SourceRange::start_ms),
                                   json::required("endMs", &SourceRange::end_ms))
      .keeping_unknown_members(&SourceRange::unknown_members);
}

// The file last rendered for publishing an edit (of the main edit or of one version). `file` is a
// name inside the project folder, or for a version a path relative to it.
struct PublishedFile {
  std::string file;
  std::string mime_type;
  std::uint64_t edit_revision = 0;
  std::uint64_t duration_ms = 0;
  std::uint64_t size_bytes = 0;
  std::uint64_t created_at = 0;
  std::optional<std::vector<SourceRange>> audio_ranges;
  json::Value unknown_members;

  friend bool operator==(const PublishedFile&, const PublishedFile&) = default;
};

constexpr auto json_record(json::Tag<PublishedFile>) {
  return json::record<PublishedFile>("PublishedFile", json::required("file", &PublishedFile::file),
                                     json::required("mimeType", &PublishedFile::mime_type),
                                     json::required("editRevision", &PublishedFile::edit_revision),
                                     json::required("durationMs", &PublishedFile::duration_ms),
                                     json::required("sizeBytes", &PublishedFile::size_bytes),
                                     json::required("createdAt", &PublishedFile::created_at),
                                     json::defaulted("audioRanges", &PublishedFile::audio_ranges).left_out_when_none())
      .keeping_unknown_members(&PublishedFile::unknown_members);
}

}  // namespace vantorix::library
