#pragma once

#include "platform/http_client.h"

#include <deque>
#include <mutex>
#include <vector>

namespace vantorix::platform::fake {

// Answers from a queue, in order; with none queued, every request fails as a refused connection.
// Every request "connects" to one peer (203.0.113.10:443 unless told), which its check_peer
// judges before an answer is taken. A streamed answer hands its body on in one piece. Keeps
// every request it was sent.
// Thread-safe.
class FakeHttpClient final : public HttpClient {
 public:
  common::Result<HttpResponse> send(const HttpRequest& request) override;
  common::Result<void> stream(const HttpRequest& request, const HttpDownloadHandlers& handlers) override;

  void queue(common::Result<HttpResponse> answer);
  // The peer that later requests reach.
  void reach(HttpPeer peer);
  std::vector<HttpRequest> requests() const;

 private:
  mutable std::mutex mutex_;
  HttpPeer peer_{"203.0.113.10", 443, false};
  std::deque<common::Result<HttpResponse>> answers_;
  std::vector<HttpRequest> requests_;
};

}  // namespace vantorix::platform::fake
