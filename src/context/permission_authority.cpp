/*
 * Resolves capabilities against the permission manifests into tables of grants, then answers each
 * check by matching window labels and page addresses against those grants. Tables are first filled
 * while no other thread can hold the object, so that pass takes no lock; later additions go the
 * same way under the writer lock, and checks of the tables share the reader lock. Command checks
 * and scope checks are separate questions: a scope pattern knows nothing of windows or pages.
 */
#include "context/permission_authority.h"

#include <algorithm>
#include <mutex>

namespace vantorix::context {
namespace {

// A grant with an empty window list matches no window.
bool window_matches(const CommandGrant& grant, std::string_view label) {
  return std::ranges::any_of(grant.windows,
                             [&](const std::string& pattern) { return matches_pattern(pattern, label); });
}

// Local and remote grants never stand in for each other: even the address pattern "*" does not
// admit a local page.
bool page_matches(const CommandGrant& grant, const PageOrigin& page) {
  if (page.is_local) return grant.is_local;
  return !grant.is_local && matches_pattern(grant.remote_url, page.url);
}

bool any_grant_matches(const std::vector<CommandGrant>& grants, std::string_view label, const PageOrigin& page) {
  return std::ranges::any_of(grants,
                             [&](const CommandGrant& g) { return page_matches(g, page) && window_matches(g, label); });
}

}  // namespace

// Traced for "a*c" and "abcc": "a" matches, "*" first stands for nothing, then for "b", and "c"
// matches. Text is left over, so "*" grows to "bc" and the last "c" ends both.
bool matches_pattern(std::string_view pattern, std::string_view text) {
  // Greedy matching with one backtrack point per "*": linear enough for labels and addresses.
  std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    // Tested before plain equality, so that a "*" occurring in the text cannot use up the
    // pattern's "*" as an ordinary character.
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      // The latest "*" takes in one more character and the rest of the pattern starts over.
      // `resume` only grows, so the loop ends.
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

common::Result<std::unique_ptr<PermissionAuthority>> PermissionAuthority::resolve(
    std::vector<PermissionManifest> manifests, std::vector<Capability> capabilities) {
  // The constructor is private, which puts it out of reach of std::make_unique.
  std::unique_ptr<PermissionAuthority> authority(new PermissionAuthority(std::move(manifests)));
  for (const auto& capability : capabilities) {
    // A failure drops the half-filled object, so the caller never sees tables from only some of
    // the capabilities.
    if (auto resolved = authority->resolve_into_tables(capability); !resolved) return resolved.error();
  }
  return authority;
}

const Permission* PermissionAuthority::find_permission(std::string_view identifier,
                                                       const PermissionManifest** owner) const {
  for (const auto& manifest : manifests_) {
    // The first manifest holding the identifier wins, and `owner` is set only on success.
    if (auto it = manifest.permissions.find(identifier); it != manifest.permissions.end()) {
      *owner = &manifest;
      return &it->second;
    }
  }
  return nullptr;
}

common::Result<void> PermissionAuthority::resolve_into_tables(const Capability& capability) {
  // Every permission is found before anything is added, so a failed capability adds nothing.
  std::vector<std::pair<const Permission*, const PermissionManifest*>> found;
  for (const auto& identifier : capability.permissions) {
    const PermissionManifest* owner = nullptr;
    const Permission* permission = find_permission(identifier, &owner);
    if (permission == nullptr) {
      return common::AppError::message("capability " + capability.identifier + " names an unknown permission " +
                                       identifier);
    }
    found.emplace_back(permission, owner);
  }
  // One grant per context, each with all the window patterns: local plus one remote address gives
  // two grants for every command below. Repeats are not filtered out.
  std::vector<CommandGrant> grants;
  if (capability.local) grants.push_back({true, {}, capability.windows});
  for (const auto& url : capability.remote_urls) grants.push_back({false, url, capability.windows});
  for (const auto& [permission, owner] : found) {
    for (const auto& command : permission->commands_allowed) {
      auto& list = allowed_[command];
      list.insert(list.end(), grants.begin(), grants.end());
    }
    for (const auto& command : permission->commands_denied) {
      auto& list = denied_[command];
      list.insert(list.end(), grants.begin(), grants.end());
    }
    // Scope patterns are pooled per facility, so one added through any capability counts for every
    // later scope check.
    if (!owner->facility.empty() && !permission->scope_allowed.empty()) {
      auto& scope = scopes_[owner->facility];
      scope.insert(scope.end(), permission->scope_allowed.begin(), permission->scope_allowed.end());
    }
  }
  return {};
}

bool PermissionAuthority::allows(std::string_view window_label, const PageOrigin& page, std::string_view key) const {
  std::shared_lock lock(mutex_);
  // Denials come first, so one matching denial outweighs any number of matching allowances.
  if (auto denied = denied_.find(key);
      denied != denied_.end() && any_grant_matches(denied->second, window_label, page)) {
    return false;
  }
  auto allowed = allowed_.find(key);
  return allowed != allowed_.end() && any_grant_matches(allowed->second, window_label, page);
}

bool PermissionAuthority::is_command(std::string_view name) const {
  // The application's manifest is the first and never changes: no lock needed.
  return !manifests_.empty() && manifests_.front().permissions.contains(allow_permission(name));
}

bool PermissionAuthority::scope_allows(std::string_view facility, std::string_view value) const {
  std::shared_lock lock(mutex_);
  // A facility without scope entries admits no value.
  auto scope = scopes_.find(facility);
  return scope != scopes_.end() && std::ranges::any_of(scope->second, [&](const std::string& pattern) {
           return matches_pattern(pattern, value);
         });
}

std::vector<CommandGrant> PermissionAuthority::grants_of(std::string_view key) const {
  std::shared_lock lock(mutex_);
  auto it = allowed_.find(key);
  // Returned as a copy, which stays valid after the lock is released and the table grows.
  return it == allowed_.end() ? std::vector<CommandGrant>() : it->second;
}

common::Result<void> PermissionAuthority::add_capability(const Capability& capability) {
  // Taken here because resolve_into_tables does not lock, and std::shared_mutex must not be locked
  // twice by one thread.
  std::unique_lock lock(mutex_);
  return resolve_into_tables(capability);
}

Capability sign_in_capability(std::string_view web_url) {
  std::string form;
  for (char c : web_url) {
    if (c >= 'A' && c <= 'Z') {
      form += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      form += c;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      form += '-';  // a multi-byte character is one "-", made at its lead byte
    }
  }
  return Capability{"vantorix-auth-" + form,
                    {"vantorix-auth"},
                    true,
                    {std::string(web_url) + "/*"},
                    {allow_permission("auth_token_ready")}};
}

}  // namespace vantorix::context
