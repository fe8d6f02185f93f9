#pragma once

#include "common/result.h"
#include "platform/http_client.h"

#include <memory>
#include <string>
#include <vector>

namespace vantorix::platform::linux {

// HttpClient on libcurl: http and https only, the system's certificates (or SSL_CERT_FILE when
// set), redirects never followed, connections and DNS answers shared through one share handle.
// Thread-safe.
class CurlHttpClient final : public HttpClient {
 public:
  // Fails when libcurl cannot start or the share handle cannot be made. `test_resolve` holds
  // "host:port:address" entries that answer those names without asking DNS, and whose addresses
  // a PublicOnly request may reach: only tests give any, to serve a dotted name from 127.0.0.1.
  static common::Result<std::unique_ptr<CurlHttpClient>> create(std::string user_agent,
                                                                std::vector<std::string> test_resolve = {});
  ~CurlHttpClient() override;

  common::Result<HttpResponse> send(const HttpRequest& request) override;
  common::Result<void> stream(const HttpRequest& request, const HttpDownloadHandlers& handlers) override;

 private:
  struct Shared;
  struct Prepared;
  common::Result<std::unique_ptr<Prepared>> prepare(const HttpRequest& request) const;
  explicit CurlHttpClient(std::unique_ptr<Shared> shared);
  std::unique_ptr<Shared> shared_;
};

}  // namespace vantorix::platform::linux
