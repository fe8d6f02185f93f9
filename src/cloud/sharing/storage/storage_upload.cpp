#include "cloud/sharing/storage/storage_upload.h"

#include "cloud/http_status.h"
#include "cloud/sharing/storage/upload_progress.h"
#include "cloud/sharing/storage/upload_replies.h"
#include "cloud/tokens.h"
#include "common/file_descriptor.h"
#include "common/json/json.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <limits>
#include <system_error>
#include <thread>

namespace vantorix::cloud {
namespace {

namespace json = common::json;
using common::AppError;
using common::Result;
using namespace std::chrono_literals;

constexpr int kPartAttempts = 3;
constexpr std::chrono::milliseconds kRetryStep = 800ms;
constexpr std::chrono::seconds kPartTimeout{300};
constexpr std::string_view kEarlyEof = "early eof";

// One open upload session: the fixed scope and what every call of the session names.
struct Session {
  const Cloud& cloud;
  TenantScope scope;
  std::string id;

  Result<json::Value> call(std::string_view kind, std::string_view path, json::Value args) const {
    args.set("sessionId", id);
    return call_cloud_function(cloud, {kind, path, std::move(args), scope});
  }
};

json::Value part_args(std::uint64_t part_number) {
  json::Value args = json::Value::object();
  args.set("partNumber", part_number);
  return args;
}

// Where part n starts; an offset past what 64 bits hold lies past the end of any file.
std::uint64_t part_offset(std::uint64_t part_number, std::uint64_t part_size) {
  const std::uint64_t index = part_number - 1;
  if (part_size != 0 && index > std::numeric_limits<std::uint64_t>::max() / part_size) {
    return std::numeric_limits<std::uint64_t>::max();
  }
  return index * part_size;
}

// The part's bytes, read in full at the offset; a read that the end of the file cuts short, or
// that starts past it, fails with "early eof".
Result<std::string> read_part(const common::FileDescriptor& file, std::uint64_t offset, std::uint64_t total,
                              std::uint64_t part_size) {
  if (offset > total) return AppError::file(std::string(kEarlyEof));
  std::string bytes(std::min(part_size, total - offset), '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got =
        ::pread(file.get(), bytes.data() + filled, bytes.size() - filled, static_cast<off_t>(offset + filled));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return common::last_system_error();
    if (got == 0) return AppError::file(std::string(kEarlyEof));
    filled += static_cast<std::size_t>(got);
  }
  return bytes;
}

// A tab or a visible ASCII character, as a header value may hold and a later call may carry.
bool is_readable_etag(std::string_view value) {
  return std::ranges::all_of(value, [](unsigned char c) { return c == '\t' || (c >= 32 && c <= 126); });
}

// One attempt: a fresh signed address, then the PUT. A failed signing ends the part at once
// (outer error); a failed PUT is the attempt's failure (inner error), which may be tried again.
Result<Result<std::string>> attempt_part(const Session& session, std::uint64_t part_number, const std::string& bytes) {
  auto value = session.call("action", "multipartUploads:signPart", part_args(part_number));
  if (!value) return value.error();
  auto signed_part = read_signed_part_reply(*value);
  if (!signed_part) return AppError::project_data(signed_part.error());
  platform::HttpRequest request;
  request.method = platform::HttpMethod::Put;
  request.url = signed_part->url;
  request.body = bytes;
  request.timeout = kPartTimeout;
  auto response = session.cloud.http().send(request);
  if (!response) return Result<std::string>(response.error());
  if (response->status < 200 || response->status > 299) {
    return Result<std::string>(AppError::message("Storage refused part " + std::to_string(part_number) + " (" +
                                                 status_with_reason(response->status) + ")"));
  }
  const auto etag = response->header("etag");
  if (!etag || !is_readable_etag(*etag)) return Result<std::string>(AppError::message(std::string(kNoUploadEtag)));
  return Result<std::string>(std::string(*etag));
}

// The part's ETag after at most three attempts, 0.8 s × k before attempt k.
Result<std::string> send_part(const Session& session, std::uint64_t part_number, const std::string& bytes) {
  std::optional<AppError> last_failure;
  for (int attempt = 0; attempt < kPartAttempts; ++attempt) {
    // The upload holds a thread of the blocking pool throughout, as each of its calls does.
    if (attempt > 0) std::this_thread::sleep_for(kRetryStep * attempt);
    auto outcome = attempt_part(session, part_number, bytes);
    if (!outcome) return outcome.error();
    if (*outcome) return std::move(**outcome);
    last_failure = outcome->error();
  }
  return *last_failure;
}

Result<void> send_parts(const Session& session, const StorageUpload& upload, const BeginResult& begin,
                        std::uint64_t total) {
  auto file = common::FileDescriptor::open(upload.path, O_RDONLY);
  if (!file) return file.error();
  std::uint64_t sent = 0;
  for (std::uint64_t part_number = 1; part_number <= begin.part_count.value; ++part_number) {
    const std::uint64_t offset = part_offset(part_number, begin.part_size_bytes.value);
    auto bytes = read_part(*file, offset, total, begin.part_size_bytes.value);
    if (!bytes) return bytes.error();
    auto etag = send_part(session, part_number, *bytes);
    if (!etag) return etag.error();
    json::Value args = part_args(part_number);
    args.set("etag", *etag);
    args.set("sizeBytes", static_cast<std::uint64_t>(bytes->size()));
    if (auto recorded = session.call("mutation", "multipartUploadData:recordPart", std::move(args)); !recorded) {
      return recorded.error();
    }
    sent += bytes->size();
    emit_upload_progress(session.cloud.shell(), {upload.progress_key, upload.stage, sent, total});
    if (part_number == std::numeric_limits<std::uint64_t>::max()) break;
  }
  return {};
}

Result<std::string> storage_id_of(const Result<json::Value>& value) {
  if (!value) return value.error();
  auto storage_id = json::from_value<std::string>(*value);
  if (!storage_id) return AppError::project_data(storage_id.error());
  return std::move(*storage_id);
}

}  // namespace

Result<std::string> upload_to_storage(const Cloud& cloud, const StorageUpload& upload) {
  return upload_to_storage_for_video(cloud, upload, std::nullopt);
}

Result<std::string> upload_to_storage_for_video(const Cloud& cloud, const StorageUpload& upload,
                                                const std::optional<std::string>& video_id) {
  std::error_code error;
  const std::uint64_t total = std::filesystem::file_size(upload.path, error);
  if (error) return AppError::file(error);
  if (total == 0) return AppError::message(std::string(kEmptyUpload));

  std::optional<TenantScope> scope = upload.scope;
  if (!scope) {
    auto active = active_tenant_token(cloud, kBackendWindowWait);
    if (!active) return active.error();
    scope = std::move(active->second);
  }

  json::Value begin_args = json::Value::object();
  begin_args.set("fileName", upload.file_name);
  begin_args.set("contentType", upload.content_type);
  begin_args.set("sizeBytes", total);
  if (video_id) begin_args.set("videoId", *video_id);
  auto begun = call_cloud_function(cloud, {"action", "multipartUploads:begin", std::move(begin_args), *scope});
  if (!begun) return begun.error();
  auto begin = read_begin_upload_reply(*begun);
  if (!begin) return AppError::project_data(begin.error());

  const Session session{cloud, *scope, begin->session_id};
  if (auto sent = send_parts(session, upload, *begin, total); !sent) {
    // The abort's own outcome changes nothing: the person needs the failure that caused it.
    (void)session.call("action", "multipartUploads:abort", json::Value::object());
    return sent.error();
  }
  return storage_id_of(session.call("action", "multipartUploads:complete", json::Value::object()));
}

}  // namespace vantorix::cloud
