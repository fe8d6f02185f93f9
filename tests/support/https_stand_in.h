#pragma once

#include "support/test_certificates.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vantorix::test_support {

// An HTTPS server on 127.0.0.1 (a port of its own) with a certificate of the test's own
// authority, answering GET requests from a table of paths. Stands in for the product's download
// server in tests.
// Thread-safe: answer() may be called while the server runs.
class HttpsStandIn {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    bool sends_length = true;                                       // else the body goes out chunked, without a length
    std::optional<std::size_t> cut_after_bytes;                     // the connection drops after this much of the body
    std::vector<std::pair<std::string, std::string>> headers = {};  // further fields, as they stand
  };

  explicit HttpsStandIn(const TestCertificates& certificates);
  HttpsStandIn(const HttpsStandIn&) = delete;
  HttpsStandIn& operator=(const HttpsStandIn&) = delete;
  ~HttpsStandIn();

  // Paths without an answer get 404.
  void answer(const std::string& path, Answer answer);
  std::uint16_t port() const;
  std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port()) + path; }
  // How many requests reached the path.
  int requests(const std::string& path) const;

 private:
  struct Server;
  std::unique_ptr<Server> server_;
};

}  // namespace vantorix::test_support
