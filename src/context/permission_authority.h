#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::context {

// The shell's own facilities that a capability may grant, beyond application commands.
enum class ShellPermission : unsigned {
  // Name, version, events (emit, listen), paths, window queries: what every window's page needs.
  CoreDefaults = 1u << 0,
  CloseOwnWindow = 1u << 1,
  StartDragging = 1u << 2,
  // Opening http, https, mailto and tel addresses; revealing a file in its folder.
  OpenerDefaults = 1u << 3,
};

// Which windows, showing which pages, may use what. Label and address patterns use "*" for any
// run of characters.
struct Capability {
  std::string identifier;
  std::vector<std::string> windows;
  // Whether the application's own embedded pages may use it.
  bool local = true;
  // Pages on these addresses may use it (for example "https://app.example.com/*").
  std::vector<std::string> remote_urls;
  std::vector<std::string> commands;
  unsigned shell_permissions = 0;
};

// The page a request comes from: one of the application's own pages, or a remote address.
struct PageOrigin {
  bool is_local = true;
  std::string url;  // the remote page's address; empty for a local page
};

// Whether "*" patterns match the whole text.
bool matches_pattern(std::string_view pattern, std::string_view text);

// Decides for every request whether the calling window, showing the calling page, may call a
// command. No capability grants a deny permission, so nothing is ever denied beyond what no grant
// allows.
// Thread-safe: one lock, so that an addition never overlaps a check.
class PermissionAuthority {
 public:
  explicit PermissionAuthority(std::vector<Capability> capabilities) : capabilities_(std::move(capabilities)) {}
  PermissionAuthority(const PermissionAuthority&) = delete;
  PermissionAuthority& operator=(const PermissionAuthority&) = delete;

  bool allows_command(std::string_view window_label, const PageOrigin& page, std::string_view command) const;
  // Whether any capability grants the command at all: a name no window may call is treated as
  // outside the command set.
  bool grants_anywhere(std::string_view command) const;
  bool allows_shell(std::string_view window_label, const PageOrigin& page, ShellPermission permission) const;
  // Capabilities added while the application runs (the sign-in window's configured address).
  void add_capability(Capability capability);

 private:
  static bool applies(const Capability& capability, std::string_view window_label, const PageOrigin& page);

  mutable std::mutex mutex_;
  std::vector<Capability> capabilities_;
};

// The eight capabilities fixed at build time.
std::vector<Capability> fixed_capabilities();

}  // namespace vantorix::context
