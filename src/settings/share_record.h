#pragma once

#include "common/json/json.h"
#include "common/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vantorix::settings {

namespace json = common::json;

// The sidecar of a shared screenshot, beside its PNG (written compact).
struct ShareRecord {
  std::string share_url;
  std::uint64_t uploaded_at = 0;

  friend bool operator==(const ShareRecord&, const ShareRecord&) = default;
};

constexpr auto json_record(json::Tag<ShareRecord>) {
  return json::record<ShareRecord>("ShareRecord", json::required("shareUrl", &ShareRecord::share_url),
                                   json::required("uploadedAt", &ShareRecord::uploaded_at));
}

// The sidecar at `file`; none when it is missing, unreadable or invalid (no share link).
std::optional<ShareRecord> read_share_record(const std::filesystem::path& file);
// Replaces the sidecar with the compact record; a File error leaves the old one.
common::Result<void> write_share_record(const std::filesystem::path& file, const ShareRecord& record);

}  // namespace vantorix::settings
