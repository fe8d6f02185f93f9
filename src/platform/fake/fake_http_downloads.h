#pragma once

#include "platform/http_download.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vantorix::platform::fake {

// Answers GETs from a table of addresses: the status and body given, in one piece; an address
// without an entry fails as an unreachable server does. Records every address asked for.
// Thread-safe.
class FakeHttpDownloads final : public HttpDownloads {
 public:
  struct Answer {
    int status = 200;
    std::string body;
  };

  void answer(const std::string& url, Answer answer);
  std::vector<std::string> requests() const;

  common::Result<void> get(const std::string& url, const HttpDownloadHandlers& handlers) override;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  std::vector<std::string> requests_;
};

}  // namespace vantorix::platform::fake
