/*
 * Assembles the start-up context from built-in values: the version is parsed, the permission
 * manifests are gathered and resolved against the fixed capabilities, and the results are moved
 * into one object. A version or authority that fails ends in std::logic_error, so no half-built
 * context is returned.
 */
#include "context/application_context.h"

#include "context/deployment.h"

#include "context/application_identity.h"

#include <charconv>
#include <stdexcept>

namespace vantorix::context {

std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
  SemanticVersion version;
  unsigned* parts[] = {&version.major, &version.minor, &version.patch};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (std::size_t i = 0; i < 3; ++i) {
    if (i > 0) {
      if (at == end || *at != '.') return std::nullopt;
      ++at;
    }
    auto [next, error] = std::from_chars(at, end, *parts[i]);
    // from_chars takes no sign for an unsigned type and reports overflow as an error. A zero may
    // only stand alone: "0.1.1" passes, "0.01.1" does not.
    if (error != std::errc() || next == at || (*at == '0' && next - at > 1)) return std::nullopt;
    at = next;
  }
  // Anything after the third number, as in "1.2.3-beta", refuses the whole text.
  if (at != end) return std::nullopt;
  return version;
}

WindowConfig main_window_config() {
  WindowConfig window;
  window.label = "main";
  window.title = std::string(kProductName);
  window.width = 1440;
  window.height = 900;
  window.min_width = 1024;
  window.min_height = 680;
  window.visible = false;
  return window;
}

ApplicationContext build_generated_context(AssetTable assets, std::span<const std::string_view> commands) {
  auto version = parse_semantic_version(kVersion);
  if (!version) throw std::logic_error("the built-in version is not a semantic version");
  std::vector<PermissionManifest> manifests{application_manifest(commands)};
  for (auto& manifest : shell_manifests()) manifests.push_back(std::move(manifest));
  auto authority = PermissionAuthority::resolve(std::move(manifests), fixed_capabilities(kDevelopmentServer));
  if (!authority) throw std::logic_error(authority.error().display());
  ApplicationContext context{*version, {main_window_config()}, assets, std::move(*authority)};
  return context;
}

}  // namespace vantorix::context
