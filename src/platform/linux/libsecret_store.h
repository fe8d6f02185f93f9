#pragma once

#include "platform/secret_store.h"

namespace vantorix::platform::linux {

// SecretStore on libsecret: items of the freedesktop Secret Service in the default collection,
// matched by their "service" and "account" attributes alone. Without a Secret Service on the
// session bus every call fails, and nothing falls back to a file.
// Thread-safe: each call makes its own synchronous D-Bus exchange.
class LibsecretStore final : public SecretStore {
 public:
  std::optional<std::string> load(std::string_view service, std::string_view account) override;
  int store(std::string_view service, std::string_view account, std::string_view secret) override;
  void remove(std::string_view service, std::string_view account) override;
};

}  // namespace vantorix::platform::linux
