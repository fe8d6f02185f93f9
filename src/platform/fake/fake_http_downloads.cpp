/*
 * Serves scripted GET answers by exact URL. get() logs the address and copies its entry under the
 * lock, then drives the handlers from that copy. An entry is not used up, so repeated requests get
 * the same answer until answer() replaces it.
 */
#include "platform/fake/fake_http_downloads.h"

#include <span>

namespace vantorix::platform::fake {

void FakeHttpDownloads::answer(const std::string& url, Answer answer) {
  std::lock_guard lock(mutex_);
  answers_[url] = std::move(answer);
}

std::vector<std::string> FakeHttpDownloads::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

common::Result<void> FakeHttpDownloads::get(const std::string& url, const HttpDownloadHandlers& handlers) {
  Answer answer;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(url);
    const auto found = answers_.find(url);
    if (found == answers_.end()) return common::AppError::network("Could not connect to server");
    answer = found->second;
  }
  // The reason phrase is filled in for 200 alone: a 404 arrives with an empty one, and its body
  // still follows.
  if (auto head = handlers.on_head({answer.status, answer.status == 200 ? "OK" : "", answer.body.size()}); !head) {
    return head;
  }
  if (answer.body.empty()) return {};
  return handlers.on_piece(std::as_bytes(std::span(answer.body.data(), answer.body.size())));
}

}  // namespace vantorix::platform::fake
