#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::test_support {

// A plain-HTTP server on 127.0.0.1 (a port of its own) that stands in for the web application or
// the backend, or for the object store behind signed upload addresses: it records every request and answers each with
// what the test's handler says. Thread-safe: the handler may be replaced and the record read while the server runs;
// each connection is served on a thread of its own.
class CloudStandIn {
 public:
  struct Request {
    std::string method;
    std::string target;                          // path and query
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;

    std::string header(const std::string& name) const {
      auto found = headers.find(name);
      return found == headers.end() ? std::string() : found->second;
    }
  };
  struct Answer {
    int status = 200;
    std::string body;
    std::string content_type = "application/json";
    // Holds the answer back this long (the client's time-out can then pass first).
    std::chrono::milliseconds delay{0};
    // Further header fields, written as they stand (an object store's ETag).
    std::vector<std::pair<std::string, std::string>> headers = {};
    // Sends the body in chunked encoding, so no length is declared.
    bool is_chunked = false;
    // Declares the whole body's length but sends only this many bytes, then closes.
    std::optional<std::size_t> cut_after_bytes = std::nullopt;
    // After the cut, keeps the connection open this long without a byte: a server that stopped.
    std::chrono::milliseconds silence_after_cut{0};
  };
  using Handler = std::function<Answer(const Request&)>;

  CloudStandIn();
  CloudStandIn(const CloudStandIn&) = delete;
  CloudStandIn& operator=(const CloudStandIn&) = delete;
  ~CloudStandIn();

  // Without a handler every request gets 404.
  void handle(Handler handler);
  std::uint16_t port() const;
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port()); }
  std::vector<Request> requests() const;
  // The requests whose target starts with `path`.
  std::vector<Request> requests_to(const std::string& path) const;
  void forget_requests();

 private:
  struct Server;
  std::unique_ptr<Server> server_;
};

}  // namespace vantorix::test_support
