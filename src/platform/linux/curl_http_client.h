#pragma once

#include "common/result.h"
#include "platform/http_client.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantorix::platform::linux {

// A host name and port the client connects to at a fixed address instead of asking the resolver.
// Tests pin public-looking names to stand-ins on 127.0.0.1; the application pins nothing.
struct HttpPin {
  std::string host;  // as the URL parser gives it: lower case
  std::uint16_t port = 0;
  std::string address;  // numeric
};

// HttpClient on libcurl: http and https only, the system's certificates (or SSL_CERT_FILE when
// set), redirects never followed, connections and DNS answers shared through one share handle.
// Thread-safe.
class CurlHttpClient final : public HttpClient {
 public:
  // Fails when libcurl cannot start or the share handle cannot be made.
  static common::Result<std::unique_ptr<CurlHttpClient>> create(std::string user_agent, std::vector<HttpPin> pins = {});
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
