#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantorix::platform {

// The desktop's store of secrets (the freedesktop Secret Service): one item per service and
// account, holding text. Nothing is ever kept elsewhere, and no secret is logged.
// Thread-safe: calls block briefly on the store and may come from any thread.
class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // None when there is no such item, the store refuses or is missing, or the secret is empty or
  // not UTF-8.
  virtual std::optional<std::string> load(std::string_view service, std::string_view account) = 0;
  // Creates the item or replaces its secret. 0 on success, else the store's status code
  // (never 0), for the user's sentence.
  virtual int store(std::string_view service, std::string_view account, std::string_view secret) = 0;
  // Removes the item; a missing item or a failing store is no error for the caller.
  virtual void remove(std::string_view service, std::string_view account) = 0;
};

}  // namespace vantorix::platform
