#include "platform/linux/curl_http_client.h"

#include "platform/linux/curl_easy.h"
#include "platform/linux/public_address.h"

#include <curl/curl.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vantorix::platform::linux {
namespace {

// Far above any reply of the backend or the web application; a larger body is a fault of the
// server, and stopping keeps it from filling memory.
constexpr std::size_t kMaxBodyBytes = 64u * 1024 * 1024;

struct ListCloser {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, ListCloser>;
struct ShareCloser {
  void operator()(CURLSH* share) const { curl_share_cleanup(share); }
};
using ShareHandle = std::unique_ptr<CURLSH, ShareCloser>;

struct Body {
  CURL* transfer = nullptr;  // the transfer this body belongs to, alive while it runs
  std::optional<std::size_t> caller_limit;
  std::string text;
  bool too_large = false;
  bool is_over_caller_limit = false;
  bool was_announced_length_checked = false;
};

// Whether the answer announces a body longer than the caller takes; asked once, as the body begins.
bool announces_more_than(CURL* transfer, std::size_t limit) {
  curl_off_t announced = -1;
  return curl_easy_getinfo(transfer, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced >= 0 &&
         static_cast<std::uint64_t>(announced) > limit;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const std::size_t bytes = size * count;
  if (body->caller_limit) {
    const bool announced_too_much = !std::exchange(body->was_announced_length_checked, true) &&
                                    announces_more_than(body->transfer, *body->caller_limit);
    if (announced_too_much || body->text.size() + bytes > *body->caller_limit) {
      body->is_over_caller_limit = true;
      body->text.clear();
      return 0;  // a short count makes libcurl stop the transfer
    }
  }
  if (body->text.size() + bytes > kMaxBodyBytes) {
    body->too_large = true;
    return 0;  // a short count makes libcurl stop the transfer
  }
  body->text.append(data, bytes);
  return bytes;
}

// The header fields of the answer being received; a status line starts a new answer, so the
// fields of an interim 1xx answer are dropped when the final one begins.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto* fields = static_cast<std::vector<HttpHeader>*>(user);
  const std::size_t bytes = size * count;
  std::string_view line(data, bytes);
  if (line.starts_with("HTTP/")) {
    fields->clear();
    return bytes;
  }
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return bytes;  // the blank line that ends the fields
  std::string_view value = line.substr(colon + 1);
  const auto is_blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!value.empty() && is_blank(value.front())) value.remove_prefix(1);
  while (!value.empty() && is_blank(value.back())) value.remove_suffix(1);
  fields->push_back(HttpHeader{std::string(line.substr(0, colon)), std::string(value)});
  return bytes;
}

// The part of a PUT body not yet handed to libcurl.
struct Upload {
  std::string_view rest;
};

std::size_t on_read(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto* upload = static_cast<Upload*>(user);
  const std::size_t bytes = std::min(size * count, upload->rest.size());
  std::memcpy(buffer, upload->rest.data(), bytes);
  upload->rest.remove_prefix(bytes);
  return bytes;
}

bool append_header(HeaderList& headers, const std::string& line) {
  curl_slist* extended = curl_slist_append(headers.get(), line.c_str());
  if (extended == nullptr) return false;
  (void)headers.release();
  headers.reset(extended);
  return true;
}

}  // namespace

struct CurlHttpClient::Shared {
  std::string user_agent;
  ShareHandle share;
  // PublicOnly requests keep their connections apart: every one of them was checked as it
  // connected, so reusing them is safe, and none of the other pool's unchecked ones is taken.
  ShareHandle public_share;
  HeaderList test_resolve;
  // The addresses of `test_resolve`, which PublicOnly requests may reach.
  std::vector<std::string> test_addresses;
  // One mutex per kind of data the share handles guard; libcurl names the kind in each call. The
  // two handles share the mutexes, which only costs them a wait on each other now and then.
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    static_cast<Shared*>(user)->locks[static_cast<std::size_t>(data)].lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* user) {
    static_cast<Shared*>(user)->locks[static_cast<std::size_t>(data)].unlock();
  }
};

CurlHttpClient::CurlHttpClient(std::unique_ptr<Shared> shared) : shared_(std::move(shared)) {}

CurlHttpClient::~CurlHttpClient() = default;

common::Result<std::unique_ptr<CurlHttpClient>> CurlHttpClient::create(std::string user_agent,
                                                                       std::vector<std::string> test_resolve) {
  // Safe to call more than once; the library keeps a count.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) return common::AppError::message("The HTTP client could not start");
  auto shared = std::make_unique<Shared>();
  shared->user_agent = std::move(user_agent);
  shared->share.reset(curl_share_init());
  shared->public_share.reset(curl_share_init());
  if (!shared->share || !shared->public_share) return common::AppError::message("The HTTP client could not start");
  for (CURLSH* share : {shared->share.get(), shared->public_share.get()}) {
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Shared::lock);
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Shared::unlock);
    curl_share_setopt(share, CURLSHOPT_USERDATA, shared.get());
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  }
  for (const auto& entry : test_resolve) {
    if (!append_header(shared->test_resolve, entry))
      return common::AppError::message("The HTTP client could not start");
    shared->test_addresses.push_back(entry.substr(entry.rfind(':') + 1));
  }
  return std::unique_ptr<CurlHttpClient>(new CurlHttpClient(std::move(shared)));
}

// One request's handle with everything set but where its body goes. The header list and the
// upload it points into live as long as the handle.
struct CurlHttpClient::Prepared {
  CurlHandle handle;
  HeaderList headers;
  Upload upload;
  char error_text[CURL_ERROR_SIZE] = {};
  // Set by a PublicOnly request's socket check: the address it would not connect to.
  std::string refused_peer;
  const std::vector<std::string>* test_addresses = nullptr;  // the client's, alive as long as it

  // libcurl asks here for each socket it connects; the address it names is the one connected to.
  static curl_socket_t open_public_socket(void* user, curlsocktype, curl_sockaddr* peer) {
    auto* prepared = static_cast<Prepared*>(user);
    const auto& address = peer->addr;
    const std::string text = address_text(address);
    const bool allowed = is_public_address(address) ||
                         std::ranges::find(*prepared->test_addresses, text) != prepared->test_addresses->end();
    if (!allowed) {
      prepared->refused_peer = text;
      return CURL_SOCKET_BAD;
    }
    return ::socket(peer->family, peer->socktype, peer->protocol);
  }

  // The refusal of a peer, or the transfer's own failure.
  common::AppError failure(CURLcode code) const {
    if (!refused_peer.empty())
      return common::AppError::network("the address " + refused_peer + " is not on the public internet");
    return curl_failure(code, error_text);
  }
};

common::Result<std::unique_ptr<CurlHttpClient::Prepared>> CurlHttpClient::prepare(const HttpRequest& request) const {
  auto prepared = std::make_unique<Prepared>();
  prepared->handle.reset(curl_easy_init());
  if (!prepared->handle) return common::AppError::network("the HTTP client could not start");
  CURL* curl = prepared->handle.get();
  const bool public_only = request.peers == PeerAddresses::PublicOnly;
  curl_easy_setopt(curl, CURLOPT_SHARE, public_only ? shared_->public_share.get() : shared_->share.get());
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Requests carry bearer tokens: a redirect would hand them to an address nobody chose.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // OpenSSL reads SSL_CERT_FILE itself, but libcurl sets its built-in bundle first; the
  // variable must win so that a machine (or a test) can name the authorities it trusts.
  if (const char* bundle = std::getenv("SSL_CERT_FILE"); bundle != nullptr && *bundle != '\0') {
    curl_easy_setopt(curl, CURLOPT_CAINFO, bundle);
  }
  if (request.timeout) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout->count()));
  if (request.stall_limit) {
    // Under one byte a second for that long: the server has stopped sending.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stall_limit->count()));
  }
  curl_easy_setopt(curl, CURLOPT_USERAGENT, shared_->user_agent.c_str());
  if (shared_->test_resolve) curl_easy_setopt(curl, CURLOPT_RESOLVE, shared_->test_resolve.get());
  if (public_only) {
    prepared->test_addresses = &shared_->test_addresses;
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &Prepared::open_public_socket);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, prepared.get());
  }
  HeaderList& headers = prepared->headers;
  headers.reset(curl_slist_append(nullptr, "Accept: */*"));
  for (const auto& [name, value] : request.headers) {
    if (!append_header(headers, name + ": " + value))
      return common::AppError::network("the HTTP client ran out of memory");
  }
  prepared->upload.rest = request.body;
  // libcurl would add "Expect: 100-continue" to larger bodies and wait for the server's word.
  const bool sends_body = request.method == HttpMethod::Post || request.method == HttpMethod::Put;
  if (sends_body && !append_header(headers, "Expect:")) {
    return common::AppError::network("the HTTP client ran out of memory");
  }
  switch (request.method) {
    case HttpMethod::Get:
      curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
      break;
    case HttpMethod::Head:
      curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
      break;
    case HttpMethod::Post:
      curl_easy_setopt(curl, CURLOPT_POST, 1L);
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      break;
    case HttpMethod::Put:
      // An upload, unlike a POST, gets no Content-Type of libcurl's choosing.
      curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
      curl_easy_setopt(curl, CURLOPT_READFUNCTION, &on_read);
      curl_easy_setopt(curl, CURLOPT_READDATA, &prepared->upload);
      curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      break;
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, prepared->error_text);
  return prepared;
}

common::Result<HttpResponse> CurlHttpClient::send(const HttpRequest& request) {
  auto prepared = prepare(request);
  if (!prepared) return prepared.error();
  CURL* curl = (*prepared)->handle.get();
  Body body;
  body.transfer = curl;
  body.caller_limit = request.max_body_bytes;
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  std::vector<HttpHeader> fields;
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &on_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &fields);
  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  // The head arrived whole before the body was stopped: the answer stands, without its body.
  if (body.is_over_caller_limit) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return HttpResponse{status, {}, std::move(fields), true};
  }
  if (body.too_large) return common::AppError::network("the answer was larger than the client accepts");
  if (code != CURLE_OK) return (*prepared)->failure(code);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  return HttpResponse{status, std::move(body.text), std::move(fields)};
}

common::Result<void> CurlHttpClient::stream(const HttpRequest& request, const HttpDownloadHandlers& handlers) {
  auto prepared = prepare(request);
  if (!prepared) return prepared.error();
  CURL* curl = (*prepared)->handle.get();
  PieceDelivery delivery(curl, handlers);
  return delivery.finish(curl_easy_perform(curl), (*prepared)->error_text);
}

}  // namespace vantorix::platform::linux
