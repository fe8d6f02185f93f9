/*
 * Runs one blocking HTTPS GET with libcurl and passes the body on piece by piece. https_get() sets
 * up a handle, performs the request and returns the HTTP status without judging it.
 * https_get_body() builds on it: it collects the pieces in memory, reports progress and accepts
 * only 2xx answers.
 */
#include "platform/linux/https_client.h"

#include "platform/linux/curl_easy.h"

namespace vantorix::platform::linux {
namespace {

struct Transfer {
  const HttpsGet* request;
  CURL* handle;
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  // libcurl takes any other return value than the full byte count as a failed write and ends the
  // transfer, so the count is returned even when there is no callback.
  const std::size_t bytes = size * count;
  if (transfer->request->on_piece) {
    transfer->request->on_piece(std::span(reinterpret_cast<const std::byte*>(data), bytes),
                                curl_content_length(transfer->handle));
  }
  return bytes;
}

}  // namespace

common::Result<long> https_get(const HttpsGet& request) {
  CurlHandle handle = new_curl_handle();
  if (!handle) return common::AppError::network("the HTTP client could not start");
  CURL* curl = handle.get();
  // This and the error buffer can live on the stack because curl_easy_perform does not return
  // before the transfer is over.
  Transfer transfer{&request, curl};
  char error_text[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  const long timeout_ms = static_cast<long>(std::chrono::milliseconds(request.timeout).count());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);
  // Less than 1 byte per second over the whole time-out counts as a stall. With 30 seconds, the
  // connection limit is 30000 ms while this window is given as 30, in seconds.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.timeout.count()));
  if (!request.allows_long_transfer) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout_ms);
  use_system_trust(curl);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Vantorix-Updater");
  const CURLcode code = curl_easy_perform(curl);
  if (code != CURLE_OK) return curl_failure(code, error_text);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

common::Result<std::vector<std::byte>> https_get_body(
    std::string url, std::chrono::seconds timeout, bool allows_long_transfer, std::string_view what,
    std::function<void(std::size_t piece_bytes, std::optional<std::uint64_t> total_bytes)> on_progress) {
  std::vector<std::byte> body;
  // The lambda may hold `body` and `on_progress` by reference, as it is called only while
  // https_get() runs.
  HttpsGet request{std::move(url), timeout, allows_long_transfer,
                   [&](std::span<const std::byte> piece, std::optional<std::uint64_t> total) {
                     body.insert(body.end(), piece.begin(), piece.end());
                     if (on_progress) on_progress(piece.size(), total);
                   }};
  auto status = https_get(request);
  if (!status) return status.error();
  // A 404 with `what` set to "Download" gives "Download failed with status: 404"; the body
  // collected so far is dropped.
  if (*status < 200 || *status >= 300) {
    return common::AppError::message(std::string(what) + " failed with status: " + std::to_string(*status));
  }
  return body;
}

}  // namespace vantorix::platform::linux
