#include "platform/linux/curl_http_downloads.h"

#include "common/http_reason.h"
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

struct Transfer {
  const HttpDownloadHandlers* handlers;
  CURL* handle;
  bool head_seen = false;
  // The handlers' error that ended the transfer.
  std::optional<common::AppError> stopped_by;
};

// The head is complete before the first piece of the body, and also when the body is empty.
bool deliver_head(Transfer& transfer) {
  if (transfer.head_seen) return true;
  transfer.head_seen = true;
  long status = 0;
  curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
  const HttpHead head{static_cast<int>(status), std::string(common::http_reason_phrase(static_cast<int>(status))),
                      curl_content_length(transfer.handle)};
  if (auto taken = transfer.handlers->on_head(head); !taken) {
    transfer.stopped_by = taken.error();
    return false;
  }
  return true;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (!deliver_head(transfer)) return CURL_WRITEFUNC_ERROR;
  if (auto taken = transfer.handlers->on_piece(std::as_bytes(std::span(data, bytes))); !taken) {
    transfer.stopped_by = taken.error();
    return CURL_WRITEFUNC_ERROR;
  }
  return bytes;
}

// Plain http is refused except to this machine's loopback address, where test servers live.
bool is_allowed_address(const std::string& url) {
  auto parsed = parse_url(url);
  if (!parsed) return false;
  if (parsed->scheme == "https") return true;
  return parsed->scheme == "http" && parsed->host == "127.0.0.1";
}

int on_transfer_info(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<Transfer*>(user);
  if (!transfer.handlers->keep_going) return 0;
  if (auto going = transfer.handlers->keep_going(); !going) {
    transfer.stopped_by = going.error();
    return 1;
  }
  return 0;
}

}  // namespace

common::Result<void> CurlHttpDownloads::get(const std::string& url, const HttpDownloadHandlers& handlers) {
  if (!is_allowed_address(url)) return common::AppError::network("the address is not an https address: " + url);
  CurlHandle handle = new_curl_handle();
  if (!handle) return common::AppError::network("the HTTP client could not start");
  CURL* curl = handle.get();
  Transfer transfer{&handlers, curl, false, std::nullopt};
  char error_text[CURL_ERROR_SIZE] = {};
  HeaderList headers(curl_slist_append(nullptr, "Accept: */*"));
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https,http");
  // Redirects stay on https (the model repository answers with one to its file store).
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  const long stall_seconds = static_cast<long>(stall_timeout_.count());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, stall_seconds);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stall_seconds);
  use_system_trust(curl);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &on_transfer_info);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, std::string(kVantorixUserAgent).c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  const CURLcode code = curl_easy_perform(curl);
  if (transfer.stopped_by) return *transfer.stopped_by;
  if (code != CURLE_OK) return curl_failure(code, error_text);
  if (!deliver_head(transfer)) return *transfer.stopped_by;
  return {};
}

}  // namespace vantorix::platform::linux
