#pragma once

#include "common/json/json.h"
#include "library/project/project_entry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kImportStartedEvent = "import-started";
inline constexpr std::string_view kImportProgressEvent = "import-progress";

inline constexpr std::string_view kStageCopying = "copying";
inline constexpr std::string_view kStageDownloading = "downloading";
inline constexpr std::string_view kStageDone = "done";
inline constexpr std::string_view kScreenFile = "screen";
inline constexpr std::string_view kCameraFile = "camera";

// The payload of "import-progress". Every key is always written, a missing value as null.
struct ImportProgress {
  std::string project_id;
  std::string stage;
  std::optional<std::string> file;
  std::uint64_t received_bytes = 0;
  std::uint64_t total_bytes = 0;
  std::optional<std::string> message;  // always none in this version

  friend bool operator==(const ImportProgress&, const ImportProgress&) = default;
};

constexpr auto json_record(json::Tag<ImportProgress>) {
  using P = ImportProgress;
  return json::record<P>("ImportProgress", json::required("projectId", &P::project_id),
                         json::required("stage", &P::stage), json::optional("file", &P::file),
                         json::required("receivedBytes", &P::received_bytes),
                         json::required("totalBytes", &P::total_bytes), json::optional("message", &P::message));
}

// How an import tells every window about itself. The senders ignore their own failures, and may
// be called from any thread.
struct ImportEvents {
  std::function<void(const ProjectEntry& entry)> started;
  std::function<void(const ImportProgress& progress)> progress;
};

// "import-progress" of a stage without byte counts: 0 and 0, message none.
ImportProgress import_stage(std::string_view project_id, std::string_view stage, std::optional<std::string_view> file);

}  // namespace vantorix::library
