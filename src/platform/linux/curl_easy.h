#pragma once

#include "common/app_error.h"
#include "platform/http_download.h"

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

// What every libcurl transfer of the application shares.
namespace vantorix::platform::linux {

struct CurlCloser {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlCloser>;

// A new easy handle, the library set up first (once per process); null when libcurl cannot start.
// Thread-safe.
CurlHandle new_curl_handle();

// Peers and host names verified against the system's authorities, or against the bundle that
// SSL_CERT_FILE names when it is set; no signals (the transfer runs on a thread of its own).
void use_system_trust(CURL* curl);

// The transfer's failure as a network error with libcurl's own text.
common::AppError curl_failure(CURLcode code, const char* error_text);

// The body's length as the answer states it; none when it states none.
std::optional<std::uint64_t> curl_content_length(CURL* curl);

// The head of the answer being received: its status, reason phrase and declared length.
HttpHead curl_answer_head(CURL* curl);

// A transfer whose answer goes to the caller's handlers as it arrives: the head once, before the
// first piece of the body, then each piece. Not thread-safe: one per transfer, alive while it runs.
class PieceDelivery {
 public:
  // Sets the transfer's write and progress callbacks; `handlers` outlive the transfer.
  PieceDelivery(CURL* curl, const HttpDownloadHandlers& handlers);
  PieceDelivery(const PieceDelivery&) = delete;
  PieceDelivery& operator=(const PieceDelivery&) = delete;

  // The outcome of curl_easy_perform: a handler's error first, then libcurl's, then the head
  // of an empty body handed on.
  common::Result<void> finish(CURLcode code, const char* error_text);

 private:
  static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user);
  static int on_transfer_info(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
  bool deliver_head();

  CURL* curl_;                            // the caller's, alive for the transfer
  const HttpDownloadHandlers* handlers_;  // the caller's, alive for the transfer
  bool head_seen_ = false;
  std::optional<common::AppError> stopped_by_;  // the handlers' error that ended the transfer
};

}  // namespace vantorix::platform::linux
