#pragma once

#include "platform/http_client.h"

#include <deque>
#include <mutex>
#include <vector>

namespace vantorix::platform::fake {

// Answers from a queue, in order; with none queued, every request fails as a refused connection.
// A streamed answer hands its body on in one piece. Keeps every request it was sent.
// Thread-safe.
class FakeHttpClient final : public HttpClient {
 public:
  common::Result<HttpResponse> send(const HttpRequest& request) override;
  common::Result<void> stream(const HttpRequest& request, const HttpDownloadHandlers& handlers) override;

  void queue(common::Result<HttpResponse> answer);
  std::vector<HttpRequest> requests() const;

 private:
  mutable std::mutex mutex_;
  std::deque<common::Result<HttpResponse>> answers_;
  std::vector<HttpRequest> requests_;
};

}  // namespace vantorix::platform::fake
