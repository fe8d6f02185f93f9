/*
 * Plays back queued results for HTTP requests. send() logs the request and takes the front answer
 * under one lock; stream() builds on send() and turns the answer into a head call and at most one
 * body piece.
 */
#include "platform/fake/fake_http_client.h"

#include "common/http_reason.h"

#include <span>
#include <string>

namespace vantorix::platform::fake {

common::Result<HttpResponse> FakeHttpClient::send(const HttpRequest& request) {
  std::lock_guard lock(mutex_);
  requests_.push_back(request);
  if (answers_.empty()) return common::AppError::network("Couldn't connect to server");
  common::Result<HttpResponse> answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

common::Result<void> FakeHttpClient::stream(const HttpRequest& request, const HttpDownloadHandlers& handlers) {
  // send() has released the mutex before the handlers run, so they may call queue() or requests().
  auto answer = send(request);
  if (!answer) return answer.error();
  const int status = static_cast<int>(answer->status);
  const HttpHead head{status, std::string(common::http_reason_phrase(status)), answer->body.size()};
  // An error from on_head ends the stream and is returned unchanged; the body is then never handed
  // on.
  if (auto taken = handlers.on_head(head); !taken) return taken;
  if (answer->body.empty()) return {};
  return handlers.on_piece(std::as_bytes(std::span(answer->body)));
}

void FakeHttpClient::queue(common::Result<HttpResponse> answer) {
  std::lock_guard lock(mutex_);
  answers_.push_back(std::move(answer));
}

std::vector<HttpRequest> FakeHttpClient::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

}  // namespace vantorix::platform::fake
