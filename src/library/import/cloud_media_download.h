#pragma once

#include "common/result.h"
#include "library/import/import_events.h"
#include "platform/http_client.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Fetching one media file of a cloud video into a project folder: what type the address serves,
// the local extension for it, and the download itself. The address alone names the file: no
// request carries a token or any header of its own.
// Thread-safe; the network calls block (run them on the pool for blocking work).
namespace vantorix::library {

// Progress reports are at least this far apart, plus one when a declared length is reached.
inline constexpr std::uint64_t kDownloadProgressStepBytes = 2097152;

// A download that receives nothing for this long fails; a slow one that keeps moving goes on.
inline constexpr std::chrono::seconds kDownloadStallLimit{60};

// The type probe gives up after this long, and the file keeps its default extension.
inline constexpr std::chrono::seconds kTypeProbeTimeout{30};

// The Content-Type the address answers a HEAD request with, when it answers with 2xx and the
// header holds visible ASCII and tabs only. Never fails: every problem gives none.
std::optional<std::string> probe_content_type(platform::HttpClient& http, const std::string& url);

// The extension (no dot) of a content type, its parameters dropped, trimmed and compared without
// ASCII case: a video, audio or picture type this application shows; `default_extension` for
// any other type and for none.
std::string extension_for_content_type(const std::optional<std::string>& content_type,
                                       std::string_view default_extension);

struct CloudFileDownload {
  std::string project_id;
  std::string url;
  std::string label;  // "screen", "camera", "audio" or "thumbnail": names the file in events and sentences
  std::filesystem::path folder;
  std::string file_name;  // "screen.mp4"
};

// GETs the file into "<folder>/<file name>.part" (a leftover of that name is replaced), sending
// "import-progress" "downloading" through `progress` every 2 MiB and when the declared length is
// reached, and renames it to "<folder>/<file name>" when complete and not empty. Fails with the
// network error when no answer came, the body broke off or nothing arrived for
// kDownloadStallLimit (the partial file stays), "Vantorix storage refused the {label} download
// ({status} {reason})" for a status outside 2xx (nothing written), "The {label} download was
// empty" (the partial file removed), or a file error.
common::Result<void> download_cloud_file(platform::HttpClient& http, const CloudFileDownload& download,
                                         const std::function<void(const ImportProgress&)>& progress);

// Removes what a failed download left of the file, if anything; a failure to remove is ignored.
void remove_partial_download(const CloudFileDownload& download);

}  // namespace vantorix::library
