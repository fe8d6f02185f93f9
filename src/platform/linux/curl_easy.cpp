/*
 * Sets up libcurl handles and turns a transfer's callbacks into calls on the caller's handlers.
 * While curl_easy_perform runs, libcurl enters PieceDelivery through its static callbacks, which
 * find the object by the user pointer. A handler's error is kept in stopped_by_ while libcurl gets
 * just a stop signal, so finish must be called with the transfer's code to bring the two together.
 */
#include "platform/linux/curl_easy.h"

#include "common/http_reason.h"

#include <cstdlib>
#include <span>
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

// error_text must be a zeroed buffer before the transfer: its first byte tells whether libcurl
// wrote a text there, and the code's general description stands in when it did not.
common::AppError curl_failure(CURLcode code, const char* error_text) {
  return common::AppError::network(error_text[0] != '\0' ? std::string(error_text) : curl_easy_strerror(code));
}

std::optional<std::uint64_t> curl_content_length(CURL* curl) {
  curl_off_t length = -1;
  // libcurl gives -1 for an unknown length, while a stated length of 0 passes through as 0.
  if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(length);
}

HttpHead curl_answer_head(CURL* curl) {
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  const int code = static_cast<int>(status);
  return HttpHead{code, std::string(common::http_reason_phrase(code)), curl_content_length(curl)};
}

// libcurl keeps the address of this object, so it must stay in place until the transfer ends.
PieceDelivery::PieceDelivery(CURL* curl, const HttpDownloadHandlers& handlers) : curl_(curl), handlers_(&handlers) {
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &PieceDelivery::on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &PieceDelivery::on_transfer_info);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
  // The progress callback is off by default; without this line keep_going would not be asked.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
}

// The head is complete before the first piece of the body, and also when the body is empty.
bool PieceDelivery::deliver_head() {
  if (head_seen_) return true;
  // Set before the handler runs, so a head it refuses is not offered again; the refusal itself
  // lives in stopped_by_.
  head_seen_ = true;
  if (auto taken = handlers_->on_head(curl_answer_head(curl_)); !taken) {
    stopped_by_ = taken.error();
    return false;
  }
  return true;
}

std::size_t PieceDelivery::on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& delivery = *static_cast<PieceDelivery*>(user);
  const std::size_t bytes = size * count;
  if (!delivery.deliver_head()) return CURL_WRITEFUNC_ERROR;
  if (auto taken = delivery.handlers_->on_piece(std::as_bytes(std::span(data, bytes))); !taken) {
    delivery.stopped_by_ = taken.error();
    return CURL_WRITEFUNC_ERROR;
  }
  return bytes;
}

int PieceDelivery::on_transfer_info(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& delivery = *static_cast<PieceDelivery*>(user);
  if (!delivery.handlers_->keep_going) return 0;
  if (auto going = delivery.handlers_->keep_going(); !going) {
    delivery.stopped_by_ = going.error();
    // A non-zero answer makes libcurl abort the transfer.
    return 1;
  }
  return 0;
}

common::Result<void> PieceDelivery::finish(CURLcode code, const char* error_text) {
  // Checked first because a handler's stop also reaches here as a libcurl write or abort error,
  // which would hide the real reason.
  if (stopped_by_) return *stopped_by_;
  if (code != CURLE_OK) return curl_failure(code, error_text);
  if (!deliver_head()) return *stopped_by_;
  return {};
}

}  // namespace vantorix::platform::linux
