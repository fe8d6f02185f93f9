/*
 * Fetches one address with a fresh libcurl handle per call and streams the answer to the caller's
 * handlers. The address is checked before a handle is made; PieceDelivery then carries the pieces
 * and settles the result. Options, header list and error buffer are locals that must last until
 * curl_easy_perform returns.
 */
#include "platform/linux/curl_http_downloads.h"

#include "platform/url.h"

#include "platform/linux/curl_easy.h"

#include <memory>
#include <string_view>

namespace vantorix::platform::linux {
namespace {

struct HeaderListCloser {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListCloser>;

// Plain http is refused except to this machine's loopback address, where test servers live.
bool is_allowed_address(const std::string& url) {
  auto parsed = parse_url(url);
  if (!parsed) return false;
  if (parsed->scheme == "https") return true;
  return parsed->scheme == "http" && parsed->host == "127.0.0.1";
}

}  // namespace

common::Result<void> CurlHttpDownloads::get(const std::string& url, const HttpDownloadHandlers& handlers) {
  if (!is_allowed_address(url)) return common::AppError::network("the address is not an https address: " + url);
  CurlHandle handle = new_curl_handle();
  if (!handle) return common::AppError::network("the HTTP client could not start");
  CURL* curl = handle.get();
  char error_text[CURL_ERROR_SIZE] = {};
  HeaderList headers(curl_slist_append(nullptr, "Accept: */*"));
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https,http");
  // Redirects stay on https (the model repository answers with one to its file store).
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // The address check above sees the first address alone; the redirect protocols set here are what
  // bind the later ones.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  // With 30, connecting may take 30 seconds, and a transfer ends after 30 seconds below one byte a
  // second. A value of 0 would instead mean libcurl's default connect time-out and no stall check.
  const long stall_seconds = static_cast<long>(stall_timeout_.count());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, stall_seconds);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stall_seconds);
  use_system_trust(curl);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);
  PieceDelivery delivery(curl, handlers);
  // libcurl copies string options, so the temporary may go at once; the header list is not copied.
  curl_easy_setopt(curl, CURLOPT_USERAGENT, std::string(kVantorixUserAgent).c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  return delivery.finish(curl_easy_perform(curl), error_text);
}

}  // namespace vantorix::platform::linux
