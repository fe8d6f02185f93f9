/*
 * Binds the commands of the cloud account and its connection settings to the cloud module. Thin
 * adapters take the shared Cloud state by reference and pass their arguments on, and
 * cloud_commands pairs each adapter with a command name and the bindings that fill its parameters.
 * Results and errors go back as the cloud functions give them.
 */
#include "app/commands/cloud_commands.h"

#include "app/dispatch/command_binding.h"
#include "app/startup/application.h"
#include "cloud/account_commands.h"
#include "cloud/account_snapshot.h"
#include "cloud/browser_sign_in.h"
#include "cloud/save_settings.h"
#include "cloud/sign_in_window.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantorix::app::commands {
namespace {

using cloud::Cloud;

settings::Settings get_settings(Cloud& state) { return cloud::cloud_settings_snapshot(state); }

auto save_settings(Cloud& state, settings::Settings wanted) { return cloud::save_settings(state, std::move(wanted)); }

cloud::AccountState account(Cloud& state) { return cloud::account_snapshot(state); }

common::Result<void> sign_in(Cloud& state) { return cloud::sign_in(state); }

cloud::AccountState refresh_account(Cloud& state) { return cloud::refresh_account(state); }

// An organization id that was left out stays an empty optional down to the cloud function, so it
// can be told apart from an empty text.
auto set_active_tenant(Cloud& state, std::optional<std::string> organization_id) {
  return cloud::set_active_tenant(state, organization_id);
}

auto cloud_token(Cloud& state, std::string_view calling_window, bool force) {
  return cloud::cloud_token(state, calling_window, force);
}

// Looks the state up itself: signing out takes no state argument in the interface's contract.
void sign_out(Application& app) {
  // With no Cloud state registered the command simply ends; the void return leaves nothing to
  // report.
  if (Cloud* state = app.states().find<Cloud>()) cloud::perform_sign_out(*state);
}

void auth_token_ready(Cloud& state, cloud::TokenReply reply, std::string_view calling_window) {
  cloud::auth_token_ready(state, reply, calling_window);
}

}  // namespace

std::vector<CommandSpec> cloud_commands() {
  constexpr auto cloud_state = state<Cloud>("Cloud");
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("get_settings", &get_settings, cloud_state));
  rows.push_back(in_place("save_settings", &save_settings, cloud_state, arg<settings::Settings>("settings")));
  rows.push_back(in_place("account", &account, cloud_state));
  rows.push_back(task("sign_in", &sign_in, cloud_state).blocking());
  rows.push_back(task("refresh_account", &refresh_account, cloud_state).blocking());
  rows.push_back(task("sign_out", &sign_out, application).blocking());
  // The bindings stand in the order of the adapter's parameters. The calling window comes from the
  // dispatcher and is no argument of the caller, while force has to be sent, unlike orgId in the
  // next row.
  rows.push_back(task("cloud_token", &cloud_token, cloud_state, calling_window, arg<bool>("force")).blocking());
  rows.push_back(
      task("set_active_tenant", &set_active_tenant, cloud_state, optional_arg<std::string>("orgId")).blocking());
  rows.push_back(
      in_place("auth_token_ready", &auth_token_ready, cloud_state, arg<cloud::TokenReply>("reply"), calling_window));
  return rows;
}

}  // namespace vantorix::app::commands
