/*
 * Probes the type of a remote media file, maps that type to a local extension and downloads the
 * file. The download streams through two handlers that share one PartialFile: the head handler
 * checks the status and opens the ".part" file, and the piece handler appends to it and reports
 * progress. Only after the stream has succeeded is the file synced, closed and renamed, so the
 * final name never stands for a body still arriving. An early failure can leave the ".part" file,
 * which remove_partial_download clears.
 */
#include "library/import/cloud_media_download.h"

#include "cloud/http_status.h"
#include "common/ascii_case.h"
#include "common/file_descriptor.h"
#include "common/remove_quietly.h"
#include "common/white_space.h"
#include "library/import/project_media_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using common::AppError;
using common::Result;

struct KnownType {
  std::string_view content_type;
  std::string_view extension;
};

// The content types must be in lower case, since the lookup lowers the served type and then
// compares exactly.
constexpr std::array<KnownType, 13> kKnownTypes = {{
    {"video/mp4", "mp4"},
    {"video/quicktime", "mov"},
    {"video/webm", "webm"},
    {"audio/webm", "webm"},
    {"audio/mp4", "m4a"},
    {"audio/m4a", "m4a"},
    {"audio/x-m4a", "m4a"},
    {"audio/aac", "m4a"},
    {"audio/ogg", "ogg"},
    {"audio/opus", "ogg"},
    {"image/jpeg", "jpg"},
    {"image/png", "png"},
    {"image/webp", "webp"},
}};

bool is_success(long status) { return status >= 200 && status <= 299; }

bool is_header_text(std::string_view value) {
  // Taking each char as unsigned puts bytes of 128 and above past 126, so they are refused
  // whatever the sign of plain char.
  return std::ranges::all_of(value, [](unsigned char c) { return c == '\t' || (c >= 32 && c <= 126); });
}

// Both the download and the clean-up build the name here, so they agree on which file is the
// partial one.
fs::path partial_path(const CloudFileDownload& download) {
  return download.folder / (download.file_name + std::string(kPartSuffix));
}

// The partial file while the body arrives; opened once the head says the answer is good.
struct PartialFile {
  fs::path path;
  std::optional<common::FileDescriptor> file;
  std::uint64_t total_bytes = 0;
  std::uint64_t received_bytes = 0;
  // The value of received_bytes at the last progress report; the difference between the two
  // decides when the next is due.
  std::uint64_t reported_bytes = 0;
};

}  // namespace

std::optional<std::string> probe_content_type(platform::HttpClient& http, const std::string& url) {
  platform::HttpRequest request;
  request.method = platform::HttpMethod::Head;
  request.url = url;
  request.timeout = kTypeProbeTimeout;
  auto answer = http.send(request);
  if (!answer || !is_success(answer->status)) return std::nullopt;
  const auto content_type = answer->header("Content-Type");
  if (!content_type || !is_header_text(*content_type)) return std::nullopt;
  return std::string(*content_type);
}

void remove_partial_download(const CloudFileDownload& download) { common::remove_quietly(partial_path(download)); }

std::string extension_for_content_type(const std::optional<std::string>& content_type,
                                       std::string_view default_extension) {
  if (!content_type) return std::string(default_extension);
  const std::string_view media_type = std::string_view(*content_type).substr(0, content_type->find(';'));
  const std::string lowered = common::ascii_lower(common::trim_white_space(media_type));
  const auto known = std::ranges::find(kKnownTypes, lowered, &KnownType::content_type);
  return std::string(known != kKnownTypes.end() ? known->extension : default_extension);
}

Result<void> download_cloud_file(platform::HttpClient& http, const CloudFileDownload& download,
                                 const std::function<void(const ImportProgress&)>& progress) {
  PartialFile partial;
  partial.path = partial_path(download);
  const auto report = [&] {
    ImportProgress counted = import_stage(download.project_id, kStageDownloading, download.label);
    counted.received_bytes = partial.received_bytes;
    counted.total_bytes = partial.total_bytes;
    progress(counted);
    partial.reported_bytes = partial.received_bytes;
  };
  platform::HttpDownloadHandlers handlers;
  handlers.on_head = [&](const platform::HttpHead& head) -> Result<void> {
    if (!is_success(head.status)) {
      return AppError::message("Vantorix storage refused the " + download.label + " download (" +
                               cloud::status_with_reason(head.status) + ")");
    }
    // 0 stands for an undeclared length, which turns off the report for reaching the total.
    partial.total_bytes = head.content_length.value_or(0);
    // O_TRUNC: a partial file of an earlier attempt is replaced, never appended to.
    auto opened = common::FileDescriptor::open(partial.path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!opened) return opened.error();
    partial.file = *std::move(opened);
    return {};
  };
  handlers.on_piece = [&](std::span<const std::byte> piece) -> Result<void> {
    if (auto written = common::write_all(partial.file->get(), piece); !written) return written;
    partial.received_bytes += piece.size();
    // With a declared length of 3,000,000, a report sent at 2,097,152 leaves only 902,848 bytes,
    // less than a step, so this condition sends the last one. Once the total has been reported, it
    // stays false for further pieces.
    const bool reached_total = partial.total_bytes > 0 && partial.received_bytes >= partial.total_bytes &&
                               partial.reported_bytes < partial.total_bytes;
    if (partial.received_bytes - partial.reported_bytes >= kDownloadProgressStepBytes || reached_total) report();
    return {};
  };
  platform::HttpRequest request;
  request.method = platform::HttpMethod::Get;
  request.url = download.url;
  request.stall_limit = kDownloadStallLimit;
  if (auto fetched = http.stream(request, handlers); !fetched) return fetched;
  // The file is opened only by the head handler, so without this check a stream that succeeded
  // without a head would dereference an empty optional below.
  if (!partial.file) return AppError::network("the answer had no head");

  // Synced before the rename, so that a crash does not leave the final name on data that never
  // reached the disk.
  if (::fsync(partial.file->get()) != 0) return common::last_system_error();
  partial.file.reset();
  if (partial.received_bytes == 0) {
    common::remove_quietly(partial.path);
    return AppError::message("The " + download.label + " download was empty");
  }
  std::error_code error;
  // Both names lie in the same folder, so the rename copies no data and replaces a file already
  // there in one step.
  fs::rename(partial.path, download.folder / download.file_name, error);
  if (error) return AppError::file(error);
  return {};
}

}  // namespace vantorix::library
