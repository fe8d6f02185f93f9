#include "platform/linux/curl_easy.h"

#include <cstdlib>
#include <string>

namespace vantorix::platform::linux {

CurlHandle new_curl_handle() {
  // Safe to call more than once; the library keeps a count.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) return nullptr;
  return CurlHandle(curl_easy_init());
}

void use_system_trust(CURL* curl) {
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // OpenSSL reads SSL_CERT_FILE itself, but libcurl sets its built-in bundle first; the
  // variable must win so that a machine (or a test) can name the authorities it trusts.
  if (const char* bundle = std::getenv("SSL_CERT_FILE"); bundle != nullptr && *bundle != '\0') {
    curl_easy_setopt(curl, CURLOPT_CAINFO, bundle);
  }
}

common::AppError curl_failure(CURLcode code, const char* error_text) {
  return common::AppError::network(error_text[0] != '\0' ? std::string(error_text) : curl_easy_strerror(code));
}

std::optional<std::uint64_t> curl_content_length(CURL* curl) {
  curl_off_t length = -1;
  if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(length);
}

}  // namespace vantorix::platform::linux
