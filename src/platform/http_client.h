#pragma once

#include "common/result.h"
#include "platform/http_download.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantorix::platform {

// Head asks for the answer without its body.
enum class HttpMethod { Get, Post, Put, Head };

// Which addresses a request may connect to. PublicOnly judges the address actually connected to,
// not the name: a public name that resolves into this computer's own network reaches nothing.
enum class PeerAddresses { Any, PublicOnly };

// One request of the cloud code. Headers are sent in the order given, after the client's own
// User-Agent and Accept; nothing else is added (a body goes without a Content-Type of the
// client's choosing). A header may carry a secret (a bearer token): the client never logs it
// and never follows a redirect, so no token reaches an address the caller did not choose.
struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // None: the request waits as long as the connection lives.
  std::optional<std::chrono::milliseconds> timeout;
  // The longest the transfer may go on without a byte arriving before it fails; none: no limit.
  // Unlike `timeout`, a long transfer that keeps moving is never cut short.
  std::optional<std::chrono::seconds> stall_limit = std::nullopt;
  // The most body bytes the caller takes; none: the client's own limit. An answer whose body
  // would pass it comes back marked, without its body, and an announced length past it stops
  // the transfer before the body is read.
  std::optional<std::size_t> max_body_bytes = std::nullopt;
  // Addresses an agent names, not the application's own servers, are fetched PublicOnly.
  PeerAddresses peers = PeerAddresses::Any;
};

// One header field of an answer: its name as the server wrote it, and its value without the
// blanks around it, every other byte as it arrived.
struct HttpHeader {
  std::string name;
  std::string value;
};

// Any answer the server gave, whatever its status.
struct HttpResponse {
  long status = 0;
  std::string body;
  // The fields of the final answer (never those of an interim 1xx answer), in arrival order.
  std::vector<HttpHeader> headers = {};
  // The body passed the request's max_body_bytes and was left unread; `body` is then empty.
  bool is_over_body_limit = false;

  // The value of the first field of that name, whatever its letter case; none when absent.
  std::optional<std::string_view> header(std::string_view name) const;
};

// The one HTTP client of the cloud code. Connections are shared between calls.
// Thread-safe: any number of calls may run at once; each blocks its calling thread until the
// answer is complete, so callers run it on the pool for blocking work.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Fails with the network error (the client's own text) when no whole answer arrived:
  // refused, name resolution, TLS, time-out, a cut transfer, or a body past the client's limit.
  virtual common::Result<HttpResponse> send(const HttpRequest& request) = 0;
  // The same request, with the answer's body handed on piece by piece as it arrives and never
  // held whole, so max_body_bytes does not apply. `on_head` sees the final answer's status and
  // declared length once, before the first piece (also when the body is empty); an error of a
  // handler ends the transfer at once and is the result. Fails like send() otherwise.
  virtual common::Result<void> stream(const HttpRequest& request, const HttpDownloadHandlers& handlers) = 0;
};

}  // namespace vantorix::platform
