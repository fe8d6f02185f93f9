#include "context/permission_authority.h"

#include <algorithm>

namespace vantorix::context {

bool matches_pattern(std::string_view pattern, std::string_view text) {
  // Greedy matching with one backtrack point per "*": linear enough for labels and addresses.
  std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool PermissionAuthority::applies(const Capability& capability, std::string_view window_label, const PageOrigin& page) {
  const bool window_matches = std::any_of(capability.windows.begin(), capability.windows.end(),
                                          [&](const std::string& pattern) { return matches_pattern(pattern, window_label); });
  if (!window_matches) return false;
  if (page.is_local) return capability.local;
  return std::any_of(capability.remote_urls.begin(), capability.remote_urls.end(),
                     [&](const std::string& pattern) { return matches_pattern(pattern, page.url); });
}

bool PermissionAuthority::allows_command(std::string_view window_label, const PageOrigin& page,
                                         std::string_view command) const {
  std::lock_guard lock(mutex_);
  return std::any_of(capabilities_.begin(), capabilities_.end(), [&](const Capability& capability) {
    return applies(capability, window_label, page) &&
           std::find(capability.commands.begin(), capability.commands.end(), command) != capability.commands.end();
  });
}

bool PermissionAuthority::grants_anywhere(std::string_view command) const {
  std::lock_guard lock(mutex_);
  return std::any_of(capabilities_.begin(), capabilities_.end(), [&](const Capability& capability) {
    return std::find(capability.commands.begin(), capability.commands.end(), command) != capability.commands.end();
  });
}

bool PermissionAuthority::allows_shell(std::string_view window_label, const PageOrigin& page,
                                       ShellPermission permission) const {
  std::lock_guard lock(mutex_);
  return std::any_of(capabilities_.begin(), capabilities_.end(), [&](const Capability& capability) {
    return (capability.shell_permissions & static_cast<unsigned>(permission)) != 0 &&
           applies(capability, window_label, page);
  });
}

void PermissionAuthority::add_capability(Capability capability) {
  std::lock_guard lock(mutex_);
  capabilities_.push_back(std::move(capability));
}

}  // namespace vantorix::context
