/*
 * Saves settings through a fixture cloud and checks what is stored, what is refused and what else
 * a save resets. Each case compares some of three places: the in-memory settings and account
 * state, settings.json in the data folder, and the shell's windows and events. A new web address
 * drops the sign-in and what was kept for the old site, while a backend change alone leaves the
 * account as it is. A case that writes the file by hand or through write_settings must call
 * make_cloud() next, so that a new cloud loads it.
 */
#include "cloud/save_settings.h"

#include "cloud/account_snapshot.h"
#include "cloud/sign_in_window.h"
#include "cloud_fixture.h"

#include <gtest/gtest.h>

namespace vantorix::cloud {
namespace {

using test_support::CloudFixture;
using test_support::read_file_text;
using test_support::write_file_text;

class SaveSettings : public CloudFixture {
 protected:
  // Puts the account straight into memory without announcing it, so the event counts in the cases
  // below come from save_settings alone.
  void sign_in() {
    set_account_state(*cloud_, AccountState{true, "Ada", std::nullopt, std::nullopt, false, {}, std::nullopt});
  }
  settings::Settings current() const { return cloud_settings_snapshot(*cloud_); }
};

TEST_F(SaveSettings, StoresNormalisedAddressesAndAnswersThem) {
  auto saved = save_settings(*cloud_, {"  HTTPS://Web.Example:443// ", "https://Backend.Example/", false});
  ASSERT_TRUE(saved) << saved.error().display();
  EXPECT_EQ(saved->web_url, "https://web.example");
  EXPECT_EQ(saved->convex_url, "https://backend.example");
  EXPECT_EQ(current(), *saved);
  EXPECT_EQ(read_file_text(data_.path() / "settings.json"),
            "{\n  \"webUrl\": \"https://web.example\",\n  \"convexUrl\": \"https://backend.example\",\n"
            "  \"organizations\": false\n}");
}

TEST_F(SaveSettings, RefusesABadAddressWithoutChangingAnything) {
  const settings::Settings before = current();
  const std::string file = read_file_text(data_.path() / "settings.json");
  // Both addresses are bad here and the error is about the web address, so that one is judged
  // first. The next call has a good web address and gets the backend's error, with the typed space
  // kept.
  EXPECT_EQ(save_settings(*cloud_, {"http://web.example", "nope", false}).error().display(),
            "Use an https:// address (http:// only for localhost)");
  EXPECT_EQ(save_settings(*cloud_, {"https://web.example", " nope", false}).error().display(),
            " nope is not a valid URL");
  EXPECT_EQ(current(), before);
  EXPECT_EQ(read_file_text(data_.path() / "settings.json"), file);
  EXPECT_TRUE(shell_->events().empty());
}

TEST_F(SaveSettings, ABackendChangeAloneResetsNothing) {
  sign_in();
  settings::Settings next = current();
  next.convex_url = "https://other-backend.example";
  ASSERT_TRUE(save_settings(*cloud_, next));
  EXPECT_TRUE(account_snapshot(*cloud_).signed_in);
  EXPECT_TRUE(shell_->events().empty());
}

TEST_F(SaveSettings, ANewWebAddressSignsOutAndClosesTheSignInWindow) {
  sign_in();
  // Gives the window, the probe answer, the active organisation and the tenant list a value first.
  // Otherwise the checks after the save would pass on state that had been empty all along.
  shell_->add_window(std::string(kSignInWindow));
  *cloud_->features_probe().lock() = FeaturesProbe{web_.url(), true};
  set_session_active_org(*cloud_, "org_A1");
  cloud_->tenant_list().lock()->user_id = "user_abc";
  settings::Settings next = current();
  next.web_url = "https://other.example";
  ASSERT_TRUE(save_settings(*cloud_, next));
  EXPECT_EQ(current().web_url, "https://other.example");
  EXPECT_FALSE(account_snapshot(*cloud_).signed_in);
  EXPECT_FALSE(shell_->window_exists(kSignInWindow));
  EXPECT_FALSE(*cloud_->features_probe().lock());
  EXPECT_EQ(session_active_org_snapshot(*cloud_), std::nullopt);
  EXPECT_EQ(cloud_->tenant_list().lock()->user_id, std::nullopt);
  // Several pieces of state are reset, but the change is announced once.
  EXPECT_EQ(shell_->count_of(kAccountEvent), 1u);
}

TEST_F(SaveSettings, SwitchingOrganisationsOffWhileSignedInMovesTheSessionBackInTheBackground) {
  write_settings(true);
  make_cloud();
  web_.handle([](const test_support::CloudStandIn::Request&) { return session_features(); });
  sign_in();
  settings::Settings off = current();
  off.organizations = false;
  ASSERT_TRUE(save_settings(*cloud_, off));
  // Counted before the wait below, so the announcement has to be made by the time save_settings
  // returns.
  EXPECT_EQ(shell_->count_of(kAccountEvent), 1u);
  // The background task asks for a personal token: here the features probe shows it ran.
  ASSERT_TRUE(shell_->wait_for([&] { return !web_.requests_to("/api/features").empty(); }));

  // On again, or off while signed out: announced, no task.
  web_.forget_requests();
  off.organizations = true;
  ASSERT_TRUE(save_settings(*cloud_, off));
  set_account_state(*cloud_, AccountState{});
  off.organizations = false;
  ASSERT_TRUE(save_settings(*cloud_, off));
  // One event for each of the three saves: off, on, and off again while signed out.
  EXPECT_EQ(shell_->count_of(kAccountEvent), 3u);
}

TEST_F(SaveSettings, AStoredAddressThatWouldBeRefusedLoadsTheDefaults) {
  write_file_text(data_.path() / "settings.json",
                  R"({"webUrl":"http://web.example","convexUrl":"https://backend.example","organizations":true})");
  make_cloud();
  // One refused address discards the whole file: the backend address and the organisations flag
  // beside it are not kept either.
  EXPECT_EQ(current(), settings::default_cloud_settings());
  // Stored values that pass are taken as written, not normalised.
  write_file_text(data_.path() / "settings.json",
                  R"({"webUrl":"https://WEB.example/","convexUrl":"https://b.example"})");
  make_cloud();
  EXPECT_EQ(current().web_url, "https://WEB.example/");
}

}  // namespace
}  // namespace vantorix::cloud
