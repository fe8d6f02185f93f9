#include "cloud/browser_sign_in.h"

#include "cloud/account_snapshot.h"
#include "cloud/callback_listener.h"
#include "cloud/pkce.h"
#include "cloud/server_url.h"
#include "cloud/session_endpoints.h"
#include "cloud/session_refresh.h"
#include "cloud/session_store.h"
#include "cloud/sign_in_window.h"
#include "common/json/json.h"
#include "common/json/utf8.h"
#include "common/white_space.h"
#include "platform/form_encoding.h"
#include "platform/url.h"

#include <boost/asio/ip/host_name.hpp>

#include <exception>
#include <memory>
#include <utility>

namespace vantorix::cloud {
namespace {

constexpr std::string_view kSignInStopped = "Sign-in stopped";
constexpr std::string_view kMainWindow = "main";
constexpr std::string_view kFallbackComputerName = "Linux computer";

// What the background half of one browser sign-in owns.
struct BrowserSignIn {
  std::uint64_t attempt = 0;
  std::string code_verifier;
  std::string state;
  std::string web_url;  // as read when the sign-in started
  std::unique_ptr<CallbackListener> listener;
};

bool is_current(const Cloud& cloud, std::uint64_t attempt) { return cloud.sign_in_attempt().load() == attempt; }

common::Result<void> exchange_and_store(const Cloud& cloud, BrowserSignIn& sign_in, std::chrono::seconds limit) {
  auto code = sign_in.listener->wait_for_code(
      sign_in.state, [&] { return is_current(cloud, sign_in.attempt); }, cloud.clock(), limit);
  sign_in.listener.reset();  // the port is free again at once
  if (!code) return code.error();
  auto token = exchange_sign_in_code(cloud.http(), sign_in.web_url, *code, sign_in.code_verifier);
  if (!token) return token.error();
  // A sign-out (or a newer sign-in) while the code was exchanged must not be undone by storing.
  if (!is_current(cloud, sign_in.attempt)) return common::AppError::message(std::string(kSignInCancelled));
  return save_session_keychain(cloud, sign_in.web_url, *token);
}

void finish_sign_in(const Cloud& cloud, BrowserSignIn sign_in, std::chrono::seconds limit) {
  auto stored = exchange_and_store(cloud, sign_in, limit);
  if (!stored) {
    if (is_current(cloud, sign_in.attempt)) {
      cloud.shell().emit(kSignInErrorEvent, common::json::Value(common::format_app_error(stored.error())));
    }
    return;
  }
  clear_token_cache(cloud);
  cloud.token_cache_stale() = true;
  (void)refresh_from_session(cloud);
  emit_account_changed(cloud);
  if (cloud.shell().window_exists(kMainWindow)) (void)cloud.shell().focus_window(kMainWindow);
}

common::Result<void> sign_in_with_browser(const Cloud& cloud, std::chrono::seconds limit) {
  const settings::Settings settings = cloud_settings_snapshot(cloud);
  // Advanced before anything can fail, so a failing start still ends an older sign-in.
  const std::uint64_t attempt = ++cloud.sign_in_attempt();
  auto pkce = make_pkce();
  if (!pkce) return pkce.error();
  auto listener = CallbackListener::open();
  if (!listener) return listener.error();
  const std::string address_text = std::string(without_trailing_slashes(settings.web_url)) + "/desktop/sign-in";
  auto address = platform::parse_url(address_text);
  if (!address) return common::AppError::message(address_text + " is not a valid URL");
  std::string query = address->query ? *address->query + "&" : std::string();
  query += "port=" + std::to_string((*listener)->port());
  query += "&state=" + platform::form_encode(pkce->state);
  query += "&code_challenge=" + platform::form_encode(pkce->code_challenge);
  query += "&code_challenge_method=S256";
  query += "&device=" + platform::form_encode(computer_name());
  address->query = std::move(query);
  if (auto opened = cloud.shell().open_in_browser(address->href()); !opened) {
    return common::AppError::message("Could not open the browser: " + opened.error().display());
  }
  auto background = std::make_shared<BrowserSignIn>(BrowserSignIn{
      attempt, std::move(pkce->code_verifier), std::move(pkce->state), settings.web_url, std::move(*listener)});
  cloud.shell().run_in_background([&cloud, background, limit, attempt] {
    try {
      finish_sign_in(cloud, std::move(*background), limit);
    } catch (const std::exception&) {
      // A failure the work could not turn into an outcome (out of memory, a thread refused) must
      // still end the sign-in the page is waiting on rather than take the pool's thread down.
      if (is_current(cloud, attempt)) {
        cloud.shell().emit(kSignInErrorEvent, common::json::Value(std::string(kSignInStopped)));
      }
    }
  });
  return {};
}

}  // namespace

std::string computer_name() {
  boost::system::error_code error;
  const std::string name = boost::asio::ip::host_name(error);
  const std::string_view trimmed = common::trim_white_space(name);
  if (error || trimmed.empty() || !common::json::is_valid_utf8(trimmed)) return std::string(kFallbackComputerName);
  return std::string(trimmed);
}

common::Result<void> sign_in(const Cloud& cloud, std::chrono::seconds limit) {
  if (probe_web_features(cloud)) return sign_in_with_browser(cloud, limit);
  if (auto opened = open_sign_in_window(cloud, WindowVisibility::Shown); !opened) return opened.error();
  // A page that is signed in already answers at once; one that is not waits for the person.
  (void)cloud.shell().eval_script(kSignInWindow, kRequestTokenScript);
  return {};
}

}  // namespace vantorix::cloud
