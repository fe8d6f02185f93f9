#pragma once

#include "cloud/account_state.h"
#include "cloud/cloud.h"
#include "cloud/token_reply.h"
#include "common/result.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>

// Organisations as the web application or the sign-in window report them, checked before the
// account shows them, and the organisation each person chose last.
namespace vantorix::cloud {

// The entry for a raw record, or none for a missing, invalid or (within one list, `seen`)
// repeated id. Texts are cleaned ("Organization" and "org:member" stand in for an unusable name
// and role), the picture kept only over https.
std::optional<OrganizationEntry> organization_entry_from_raw(const RawOrganization& raw, std::set<std::string>& seen);

// Control characters dropped, cut at `max_characters` characters, then trimmed of Unicode
// white space; none when nothing is left.
std::optional<std::string> clean_org_text(const std::optional<std::string>& text, std::size_t max_characters);

// The address trimmed and in its standard form, when it is https with a host and at most 2048
// bytes so; none otherwise.
std::optional<std::string> sanitize_avatar_url(const std::optional<std::string>& text);

// Records the person's choice (none or an invalid id: the Personal account) and writes
// `tenants.json` when the map changed. An invalid user id changes nothing. The change stays in
// memory when the write fails ("File error: {}"). The caller holds the tenant_map lock.
common::Result<void> set_tenant_choice(TenantMap& map, std::string_view user_id,
                                       const std::optional<std::string>& organization_id);

}  // namespace vantorix::cloud
