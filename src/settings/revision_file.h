#pragma once

#include "common/json/json.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace vantorix::settings {

namespace json = common::json;

inline constexpr std::string_view kRevisionFileName = "revision.json";

// A SOP document's save counter (`revision.json`, written compact).
struct RevisionFile {
  std::uint64_t revision = 0;

  friend bool operator==(const RevisionFile&, const RevisionFile&) = default;
};

constexpr auto json_record(json::Tag<RevisionFile>) {
  return json::record<RevisionFile>("RevisionFile", json::required("revision", &RevisionFile::revision));
}

// The revision in `file`; 0 when it is missing, unreadable or does not read.
std::uint64_t load_revision(const std::filesystem::path& file);

}  // namespace vantorix::settings
