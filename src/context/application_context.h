#pragma once

#include "context/asset_table.h"
#include "context/permission_authority.h"
#include "context/window_config.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace vantorix::context {

struct SemanticVersion {
  unsigned major = 0;
  unsigned minor = 0;
  unsigned patch = 0;
  friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
};

// The fixed value the shell needs before it starts: identity (application_identity.h), the
// declared windows, the embedded assets and the permission authority. Built once, then moved into
// the application, which owns it for the whole run. Thread rule: immutable but for the
// authority, which locks itself.
struct ApplicationContext {
  SemanticVersion version;
  std::vector<WindowConfig> windows;
  AssetTable assets;
  std::unique_ptr<PermissionAuthority> authority;
};

// "0.1.1" → {0, 1, 1}; none for any other shape.
std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

// The declared window `main`: hidden, 1440 × 900, at least 1024 × 680, placed by the desktop.
WindowConfig main_window_config();

// Assembles the context from constants only: no file, setting or environment variable. The
// application's permission manifest is derived from its command names. Throws only on a broken
// literal or a capability naming an unknown permission (a bug), which start-up reports as a
// failed context.
ApplicationContext build_generated_context(AssetTable assets, std::span<const std::string_view> commands);

}  // namespace vantorix::context
