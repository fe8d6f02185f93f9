/*
 * Downloads one picture into memory and hands its bytes on only after three checks in turn: a 2xx
 * status, a size within the limit, and a known opening signature. The server's stated content type
 * is not consulted; the bytes themselves decide.
 */
#include "cloud/sharing/cloud_image_fetch.h"

#include "common/app_error.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>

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
// The "WEBP" name fills bytes 8 to 11, so 13 asks for at least one byte after it.
constexpr std::size_t kShortestWebp = 13;

std::optional<std::uint64_t> announced_length(const platform::HttpResponse& response) {
  const auto field = response.header("Content-Length");
  if (!field) return std::nullopt;
  std::uint64_t length = 0;
  const auto [end, error] = std::from_chars(field->data(), field->data() + field->size(), length);
  // The whole field must be one decimal number: "12 " or a value past 64 bits counts as no
  // announcement, not as a failure.
  if (error != std::errc() || end != field->data() + field->size()) return std::nullopt;
  return length;
}

}  // namespace

bool has_image_signature(std::string_view bytes) {
  if (bytes.starts_with(kPngStart) || bytes.starts_with(kJpegStart)) return true;
  return bytes.size() >= kShortestWebp && bytes.starts_with(kRiff) &&
         bytes.substr(kWebpFormatOffset, kWebp.size()) == kWebp;
}

common::Result<std::string> fetch_cloud_image(platform::HttpClient& http, const std::string& url) {
  platform::HttpRequest request;
  request.method = platform::HttpMethod::Get;
  request.url = url;
  request.timeout = kImageDownloadTimeout;
  auto response = http.send(request);
  if (!response) return response.error();
  if (response->status < 200 || response->status > 299) {
    return AppError::message("Vantorix storage refused the image (" + std::to_string(response->status) + ")");
  }
  const auto announced = announced_length(*response);
  // Either size above the limit refuses the picture, and exactly the limit passes. Without a
  // readable announcement the received body alone decides.
  if ((announced && *announced > kMaxCloudImageBytes) || response->body.size() > kMaxCloudImageBytes) {
    return AppError::message(std::string(kImageTooLarge));
  }
  // A 2xx answer can still carry an error page or nothing at all; an empty body has no signature
  // and fails here too.
  if (!has_image_signature(response->body)) return AppError::message(std::string(kNotAnImage));
  return std::move(response->body);
}

}  // namespace vantorix::cloud
