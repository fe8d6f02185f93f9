#pragma once

#include "common/app_error.h"

#include <curl/curl.h>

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

}  // namespace vantorix::platform::linux
