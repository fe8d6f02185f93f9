#pragma once

#include "platform/http_download.h"

#include <chrono>
#include <string>

namespace vantorix::platform::linux {

// GETs with libcurl, as the application's backend client makes them: its user agent, any type
// accepted, the system's certificates (or SSL_CERT_FILE), https, and plain http only to
// 127.0.0.1. A connection or a transfer that stalls for the time-out gives up; a long transfer
// that keeps moving does not. Thread-safe.
class CurlHttpDownloads final : public HttpDownloads {
 public:
  explicit CurlHttpDownloads(std::chrono::seconds stall_timeout = std::chrono::seconds(30))
      : stall_timeout_(stall_timeout) {}
  common::Result<void> get(const std::string& url, const HttpDownloadHandlers& handlers) override;

 private:
  std::chrono::seconds stall_timeout_;
};

// The application's user agent on every request it sends to a server of the product.
inline constexpr std::string_view kVantorixUserAgent = "VantorixDesktop/0.1.1";

}  // namespace vantorix::platform::linux
