/*
 * Downloads a picture in one request and lets its bytes through only after three checks in turn:
 * the status, the size limit, then the leading bytes. The order decides which message the caller
 * gets when several checks would fail.
 */
#include "cloud/sharing/screenshots/cloud_image_fetch.h"

#include "common/app_error.h"

#include <chrono>
#include <string>
#include <utility>

namespace vantorix::cloud {
namespace {

using common::AppError;

// Long enough for the largest picture on a slow line; a stalled store must not hold a worker forever.
constexpr std::chrono::minutes kImageDownloadTimeout{5};

constexpr std::string_view kPngStart = "\x89PNG";
constexpr std::string_view kJpegStart = "\xFF\xD8\xFF";
constexpr std::string_view kRiff = "RIFF";
constexpr std::string_view kWebp = "WEBP";
constexpr std::size_t kWebpFormatOffset = 8;
// The format name takes bytes 8 to 11, so a header alone is 12 bytes; 13 asks for at least one
// byte after it.
constexpr std::size_t kShortestWebp = 13;

}  // namespace

bool has_image_signature(std::string_view bytes) {
  if (bytes.starts_with(kPngStart) || bytes.starts_with(kJpegStart)) return true;
  // A RIFF container can hold other formats too, so the name at offset 8 must match as well.
  return bytes.size() >= kShortestWebp && bytes.starts_with(kRiff) &&
         bytes.substr(kWebpFormatOffset, kWebp.size()) == kWebp;
}

common::Result<std::string> fetch_cloud_image(platform::HttpClient& http, const std::string& url) {
  platform::HttpRequest request;
  request.method = platform::HttpMethod::Get;
  request.url = url;
  request.timeout = kImageDownloadTimeout;
  request.max_body_bytes = kMaxCloudImageBytes;
  auto response = http.send(request);
  if (!response) return response.error();
  if (response->status < 200 || response->status > 299) {
    return AppError::message("Vantorix storage refused the image (" + std::to_string(response->status) + ")");
  }
  // Tested before the signature, so an oversized answer is reported as too large whatever its body
  // holds.
  if (response->is_over_body_limit) return AppError::message(std::string(kImageTooLarge));
  if (!has_image_signature(response->body)) return AppError::message(std::string(kNotAnImage));
  return std::move(response->body);
}

}  // namespace vantorix::cloud
