#include "platform/fake/fake_http_client.h"

namespace vantorix::platform::fake {

common::Result<HttpResponse> FakeHttpClient::send(const HttpRequest& request) {
  std::lock_guard lock(mutex_);
  requests_.push_back(request);
  if (answers_.empty()) return common::AppError::network("Couldn't connect to server");
  common::Result<HttpResponse> answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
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
