#pragma once

#include "common/result.h"
#include "platform/http_download.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantorix::platform {

// Head asks for the answer without its body.
enum class HttpMethod { Get, Post, Put, Head };

// Where a request was connected: the peer the client reached, before anything was sent.
struct HttpPeer {
  std::string address;  // numeric, as "93.184.216.34" or "2606:2800:220:1::1"
  std::uint16_t port = 0;
  // The host was reached at the address the client was made to use for it, not one a resolver
  // gave; only tests make clients that pin hosts.
  bool is_pinned = false;
};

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
  // Asked once the request is connected (a new connection, or a kept one taken again), before a
  // byte of it is sent; an error stops the request and is what send() or stream() returns. The
  // caller's way to refuse addresses a name should never lead to. None: any peer.
  std::function<common::Result<void>(const HttpPeer& peer)> check_peer = nullptr;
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
