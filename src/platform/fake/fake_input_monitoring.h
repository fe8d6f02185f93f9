#pragma once

#include "platform/input_monitoring.h"

#include <atomic>

namespace vantorix::platform::fake {

// Access as the test sets it; a request can grant it, as a user answering the prompt would.
// Thread-safe.
class FakeInputMonitoring final : public InputMonitoring {
 public:
  void set_access(bool granted) { granted_ = granted; }
  // Whether the next requests grant access.
  void grant_on_request(bool grants) { grants_on_request_ = grants; }
  int request_count() const { return requests_; }

  bool has_access() override { return granted_; }
  void request_access() override {
    ++requests_;
    if (grants_on_request_) granted_ = true;
  }

 private:
  std::atomic<bool> granted_ = false;
  std::atomic<bool> grants_on_request_ = false;
  std::atomic<int> requests_ = 0;
};

}  // namespace vantorix::platform::fake
