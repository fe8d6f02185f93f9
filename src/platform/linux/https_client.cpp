#include "platform/linux/https_client.h"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>

namespace vantorix::platform::linux {
namespace {

struct CurlCloser {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlCloser>;

struct Transfer {
  const HttpsGet* request;
  CURL* handle;
};

std::optional<std::uint64_t> content_length(CURL* handle) {
  curl_off_t length = -1;
  if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(length);
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer->request->on_piece) {
    transfer->request->on_piece(std::span(reinterpret_cast<const std::byte*>(data), bytes),
                                content_length(transfer->handle));
  }
  return bytes;
}

}  // namespace

common::Result<long> https_get(const HttpsGet& request) {
  // Safe to call more than once; the library keeps a count.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) return common::AppError::network("the HTTP client could not start");
  CurlHandle handle(curl_easy_init());
  if (!handle) return common::AppError::network("the HTTP client could not start");
  CURL* curl = handle.get();
  Transfer transfer{&request, curl};
  char error_text[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  const long timeout_ms = static_cast<long>(std::chrono::milliseconds(request.timeout).count());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.timeout.count()));
  if (!request.allows_long_transfer) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout_ms);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // OpenSSL reads SSL_CERT_FILE itself, but libcurl sets its built-in bundle first; the
  // variable must win so that a machine (or a test) can name the authorities it trusts.
  if (const char* bundle = std::getenv("SSL_CERT_FILE"); bundle != nullptr && *bundle != '\0') {
    curl_easy_setopt(curl, CURLOPT_CAINFO, bundle);
  }
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Vantorix-Updater");
  const CURLcode code = curl_easy_perform(curl);
  if (code != CURLE_OK) {
    return common::AppError::network(error_text[0] != '\0' ? std::string(error_text) : curl_easy_strerror(code));
  }
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

common::Result<std::vector<std::byte>> https_get_body(
    std::string url, std::chrono::seconds timeout, bool allows_long_transfer, std::string_view what,
    std::function<void(std::size_t piece_bytes, std::optional<std::uint64_t> total_bytes)> on_progress) {
  std::vector<std::byte> body;
  HttpsGet request{std::move(url), timeout, allows_long_transfer,
                   [&](std::span<const std::byte> piece, std::optional<std::uint64_t> total) {
                     body.insert(body.end(), piece.begin(), piece.end());
                     if (on_progress) on_progress(piece.size(), total);
                   }};
  auto status = https_get(request);
  if (!status) return status.error();
  if (*status < 200 || *status >= 300) {
    return common::AppError::message(std::string(what) + " failed with status: " + std::to_string(*status));
  }
  return body;
}

}  // namespace vantorix::platform::linux
