/*
 * Checks the two decisions made about a recording's cloud copy before it is used: whether it lives
 * on the current site, and whether the current scope keeps it. Both work on plain values, and on a
 * mismatch they return what the project recorded, so that the caller can say where the copy is.
 */
#include "cloud/video_settings/cloud_copy_lookup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vantorix::cloud {
namespace {

// Without an organisation id the copy counts as a personal one.
library::CloudCopy copy_on(std::string server, std::optional<std::string> org_id = std::nullopt,
                           std::optional<std::string> org_name = std::nullopt) {
  library::CloudCopy copy;
  copy.video_id = "video-1";
  copy.server = std::move(server);
  copy.org_id = std::move(org_id);
  copy.org_name = std::move(org_name);
  return copy;
}

TEST(CloudCopyOnSite, TrailingSlashesAloneDoNotMakeAnotherSite) {
  EXPECT_EQ(cloud_copy_on_site(std::nullopt, "https://app.example"), CopyOnSite{NotShared{}});
  const struct {
    std::string server;
    std::string web_url;
    bool on_site;
  } cases[] = {
      {"https://app.example/", "https://app.example", true},
      {"https://app.example", "https://app.example///", true},
      {"https://app.example//", "https://app.example/", true},
      {"https://App.example/", "https://app.example", false},
      {"https://app.example/team", "https://app.example", false},
  };
  for (const auto& c : cases) {
    const CopyOnSite found = cloud_copy_on_site(copy_on(c.server), c.web_url);
    if (c.on_site) {
      EXPECT_EQ(found, CopyOnSite{copy_on(c.server)}) << c.server;
    } else {
      // The address as the project keeps it, slashes and letter case included.
      EXPECT_EQ(found, CopyOnSite{SharedOnOtherSite{c.server}}) << c.server;
    }
  }
}

// A personal copy fits both Personal and Untenanted. Organisation ids are compared with their
// letter case, so "org_a1" does not match "org_A1".
TEST(CloudCopyTenant, ACopyBelongsOnlyToTheScopeThatKeepsIt) {
  const library::CloudCopy personal = copy_on("https://app.example");
  const library::CloudCopy of_acme = copy_on("https://app.example", "org_A1", "Acme");
  const struct {
    const char* label;
    // A reference, so the two copies above must outlive the table.
    const library::CloudCopy& copy;
    TenantScope scope;
    bool same;
  } cases[] = {
      {"personal copy, personal scope", personal, Personal{}, true},
      {"personal copy, no organisations", personal, Untenanted{}, true},
      {"personal copy, an organisation", personal, Organization{"org_A1"}, false},
      {"organisation copy, that organisation", of_acme, Organization{"org_A1"}, true},
      {"organisation copy, another organisation", of_acme, Organization{"org_a1"}, false},
      {"organisation copy, personal scope", of_acme, Personal{}, false},
      {"organisation copy, no organisations", of_acme, Untenanted{}, false},
  };
  for (const auto& c : cases) {
    const TenantCheck check = check_cloud_copy_tenant(c.copy, c.scope);
    if (c.same) {
      // A match returns the scope that was asked about: a personal copy checked with Untenanted
      // gives Untenanted, not Personal.
      EXPECT_EQ(check, TenantCheck{c.scope}) << c.label;
    } else {
      const TenantCheck other = OtherTenant{c.copy.org_id, c.copy.org_name};
      EXPECT_EQ(check, other) << c.label;
    }
  }
}

}  // namespace
}  // namespace vantorix::cloud
