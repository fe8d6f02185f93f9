#include "app/updates/update_endpoint.h"

#include "app/updates/update_build_settings.h"
#include "common/white_space.h"

#include <cstdlib>

namespace vantorix::app {
namespace {

constexpr std::string_view kHttpsPrefix = "https://";

std::string environment_or(const char* name, std::string_view fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string(fallback);
}

// An absolute https address with a host: the scheme as written, then a host of characters an
// address may hold, then an optional port and path. Anything else (blanks, controls, no host, a
// user part) does not parse.
bool is_https_address(std::string_view address) {
  if (!address.starts_with(kHttpsPrefix)) return false;
  const std::string_view rest = address.substr(kHttpsPrefix.size());
  for (const char c : rest) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\') return false;
  }
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  const std::string_view host = authority.substr(0, authority.rfind(':'));
  return !host.empty() && authority.find('@') == std::string_view::npos;
}

}  // namespace

UpdateSource configured_update_source() {
  return {environment_or("VANTORIX_UPDATE_MANIFEST_URL", kBuildUpdateManifestUrl),
          environment_or("VANTORIX_UPDATE_PUBLIC_KEY", kBuildUpdatePublicKey), kIsDevelopmentBuild};
}

std::variant<UpdateEndpoint, UpdateOffReason> configured_update_endpoint(const UpdateSource& source) {
  if (source.is_development_build) return UpdateOffReason::DebugBuild;
  const std::string_view address = common::trim_white_space(source.manifest_url);
  const std::string_view key = common::trim_white_space(source.public_key);
  if (address.empty() || key.empty() || !is_https_address(address)) return UpdateOffReason::NotConfigured;
  return UpdateEndpoint{std::string(address), std::string(key)};
}

}  // namespace vantorix::app
