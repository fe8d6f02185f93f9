#pragma once

#include "cloud/cloud.h"
#include "cloud/tenant_scope.h"
#include "common/result.h"
#include "library/project/cloud_copy.h"
#include "library/project/library.h"
#include "library/project/project.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

// Whether a project's cloud copy is one the person can work on now: made on the web application
// the settings name now, and kept by the organisation (or personal account) active now. Every
// command on the copy asks both before it calls the backend for it.
// Thread-safe; the operations that need a token block on the token machinery (and
// find_copy_to_change on the disk), the two checks are pure.
namespace vantorix::cloud {

inline constexpr std::string_view kShareRecordingFirst = "Share this recording to Vantorix first";

struct NotShared {
  friend bool operator==(const NotShared&, const NotShared&) = default;
};
// Made on another web application; its address as the project keeps it.
struct SharedOnOtherSite {
  std::string server;
  friend bool operator==(const SharedOnOtherSite&, const SharedOnOtherSite&) = default;
};
using CopyOnSite = std::variant<NotShared, SharedOnOtherSite, library::CloudCopy>;

// The copy when its `server` and `web_url` name the same server once trailing "/" are removed
// from both (letter case counts).
CopyOnSite cloud_copy_on_site(std::optional<library::CloudCopy> copy, std::string_view web_url);

// Kept by another organisation than the scope's: the copy's own record of its owner.
struct OtherTenant {
  std::optional<std::string> org_id;
  std::optional<std::string> org_name;
  friend bool operator==(const OtherTenant&, const OtherTenant&) = default;
};
// The scope itself when the copy belongs to it: the one to make the copy's backend calls for.
using TenantCheck = std::variant<TenantScope, OtherTenant>;

// A copy with an `orgId` belongs to that organisation's scope alone; one without to the personal
// scope and to the scope without organisations.
TenantCheck check_cloud_copy_tenant(const library::CloudCopy& copy, const TenantScope& scope);

// The scope of the active organisation's token when the copy belongs to it. Fails with the token
// machinery's sentence, or "This recording was uploaded to {}. Switch to it to update it."
common::Result<TenantScope> require_cloud_copy_tenant(const Cloud& cloud, const library::CloudCopy& copy);

// The scope active now, from a token obtained for it (so that the person is signed in).
common::Result<TenantScope> active_token_scope(const Cloud& cloud);

// A project whose cloud copy a command is about to change, with the scope to change it for.
struct CopyToChange {
  library::Project project;
  library::CloudCopy copy;
  TenantScope scope;
};

// Fails with the project's reading errors, "Share this recording to Vantorix first" unless the
// copy is on the current web application, or the failures of require_cloud_copy_tenant.
common::Result<CopyToChange> find_copy_to_change(const library::Library& library, const Cloud& cloud,
                                                 std::string_view project_id);

}  // namespace vantorix::cloud
