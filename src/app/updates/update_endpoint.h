#pragma once

#include "app/updates/update_status.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vantorix::app {

// Where releases are announced and the key they are signed with. The build's values (CMake
// settings VANTORIX_UPDATE_MANIFEST_URL and VANTORIX_UPDATE_PUBLIC_KEY, empty: updates off) are
// the defaults; the environment variables of the same names replace them when set.
struct UpdateSource {
  std::string manifest_url;
  std::string public_key;
  bool is_development_build = false;
};

// The build's values with the environment's in their place where set.
UpdateSource configured_update_source();

// The trimmed manifest address and public key when updates can run.
struct UpdateEndpoint {
  std::string manifest_url;
  std::string public_key;
};

// The gate: a development build never updates itself; an empty address or key, an address that
// does not parse or is not https leaves updates off as not configured.
// Thread-safe: a pure function.
std::variant<UpdateEndpoint, UpdateOffReason> configured_update_endpoint(const UpdateSource& source);

}  // namespace vantorix::app
