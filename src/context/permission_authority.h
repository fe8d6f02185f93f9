#pragma once

#include "common/result.h"
#include "context/permission_manifest.h"

#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::context {

// Which windows, showing which pages, may use which permissions. Label and address patterns use
// "*" for any run of characters.
struct Capability {
  std::string identifier;
  std::vector<std::string> windows;
  // Whether the application's own embedded pages may use it.
  bool local = true;
  // Pages on these addresses may use it (for example "https://app.example.com/*").
  std::vector<std::string> remote_urls;
  // Permission identifiers of the manifests: "allow-list-projects", "core:default", …
  std::vector<std::string> permissions;
};

// The page a request comes from: one of the application's own pages, or a remote address.
struct PageOrigin {
  bool is_local = true;
  std::string url;  // the remote page's address; empty for a local page
};

// One resolved grant of a command key: for these window patterns, in this context.
struct CommandGrant {
  bool is_local = true;
  std::string remote_url;  // the address pattern of a remote grant
  std::vector<std::string> windows;
};

// Whether "*" patterns match the whole text.
bool matches_pattern(std::string_view pattern, std::string_view text);

// Decides for every request whether the calling window, showing the calling page, may use a
// command key (an application command's name, or a shell facility's key of
// permission_manifest.h). The capabilities are resolved once into tables of grants per key;
// a key that no capability grants is refused everywhere, so a new command is callable from
// nowhere until a capability names its "allow-" permission.
// Thread-safe: one reader-writer lock, so that an addition never overlaps a check.
class PermissionAuthority {
 public:
  // Fails naming the first permission that no manifest holds (a fault of the tables).
  static common::Result<std::unique_ptr<PermissionAuthority>> resolve(std::vector<PermissionManifest> manifests,
                                                                      std::vector<Capability> capabilities);
  PermissionAuthority(const PermissionAuthority&) = delete;
  PermissionAuthority& operator=(const PermissionAuthority&) = delete;

  // Refused when a denied grant matches, else allowed when an allowed grant matches.
  bool allows(std::string_view window_label, const PageOrigin& page, std::string_view key) const;
  // Whether the application's manifest has the command at all: a name outside it is no command.
  bool is_command(std::string_view name) const;
  // Whether the facility's scope (the opener's address patterns) admits the value.
  bool scope_allows(std::string_view facility, std::string_view value) const;
  // The allowed grants of a key, in resolution order; for the tables' own checks.
  std::vector<CommandGrant> grants_of(std::string_view key) const;

  // Resolves the capability as at build time and appends its grants (the sign-in window's
  // configured address). Fails, adding nothing, on an unknown permission.
  common::Result<void> add_capability(const Capability& capability);

 private:
  using GrantTable = std::map<std::string, std::vector<CommandGrant>, std::less<>>;
  explicit PermissionAuthority(std::vector<PermissionManifest> manifests) : manifests_(std::move(manifests)) {}

  const Permission* find_permission(std::string_view identifier, const PermissionManifest** owner) const;
  // Adds the capability's grants to the tables; the caller holds the lock for writing.
  common::Result<void> resolve_into_tables(const Capability& capability);

  const std::vector<PermissionManifest> manifests_;  // the application's first
  mutable std::shared_mutex mutex_;                  // guards the three tables
  GrantTable allowed_;
  GrantTable denied_;
  std::map<std::string, std::vector<std::string>, std::less<>> scopes_;
};

// Whether the sign-in window may take a token from a development server on this machine
// (http://localhost:3000): only a development build, since any local process could listen there.
enum class DevelopmentServer { Refused, Granted };

// The eight capabilities fixed at build time.
std::vector<Capability> fixed_capabilities(DevelopmentServer development_server);

// The capability that lets the user's configured web application answer the sign-in window:
// "vantorix-auth-" and the address with ASCII letters lowercased, digits kept and every other
// character "-", for window "vantorix-auth", local, the address followed by "/*", granting
// "allow-auth-token-ready". Added each time the sign-in window is made.
Capability sign_in_capability(std::string_view web_url);

}  // namespace vantorix::context
