#pragma once

#include "platform/secret_store.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace vantorix::platform::fake {

// Secrets in memory. A store status set with fail_stores() makes every store fail with it;
// raw bytes may be planted to stand for a damaged item.
// Thread-safe.
class FakeSecretStore final : public SecretStore {
 public:
  std::optional<std::string> load(std::string_view service, std::string_view account) override;
  int store(std::string_view service, std::string_view account, std::string_view secret) override;
  void remove(std::string_view service, std::string_view account) override;

  // Puts bytes in place as they are (empty or not UTF-8 included), as another program could.
  void plant(std::string service, std::string account, std::string bytes);
  void fail_stores(int status);
  // What is stored, whatever its bytes; none when there is no item.
  std::optional<std::string> raw(std::string_view service, std::string_view account) const;
  std::size_t item_count() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, std::string> items_;
  int store_status_ = 0;
};

}  // namespace vantorix::platform::fake
