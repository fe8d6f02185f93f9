#pragma once

#include "cloud/account_state.h"
#include "cloud/cloud.h"

#include <optional>
#include <string>

namespace vantorix::cloud {

inline constexpr std::string_view kAccountEvent = "vantorix-account";

// The account as everyone must see it: the stored record with the organisations switch of the
// settings and, while signed in with organisations on, the organisation list and the active
// organisation (the person's remembered choice while it is still in the list). Never fails: a
// poisoned lock gives the signed-out record or leaves out what it guards.
AccountState account_snapshot(const Cloud& cloud);

// The tray's "Uploads go to: " label for the account: the active organisation's name or
// "Personal", only while signed in with organisations on and some organisation listed.
std::optional<std::string> upload_destination(const AccountState& account);

// Shows the account's upload destination in the tray and sends "vantorix-account" with the
// account payload to every window.
void emit_account_changed(const Cloud& cloud);

// The id when an entry of the list has exactly that id; none otherwise.
std::optional<std::string> find_organization_id(const std::optional<std::string>& id,
                                                const std::vector<OrganizationEntry>& organizations);

}  // namespace vantorix::cloud
