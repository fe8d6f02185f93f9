/*
 * Checks how organisation data is cleaned and how a person's choice of organisation is saved.
 * clean_org_text and sanitize_avatar_url reduce a text to a usable value or nullopt, and
 * organization_entry_from_raw builds an entry with defaults for what is missing. set_tenant_choice
 * updates a TenantMap and writes tenants.json in the map's folder. The set of seen ids and the map
 * carry state from call to call, so the calls within a test depend on their order.
 */
#include "cloud/tenant_entries.h"

#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantorix::cloud {
namespace {

TEST(CleanOrgText, DropsControlsCutsByCharactersThenTrims) {
  struct Row {
    std::optional<std::string> text;
    std::size_t max;
    std::optional<std::string> cleaned;
  };
  // Text with nothing left after cleaning becomes nullopt, not an empty string. For "  abc" with a
  // maximum of 4, the cut leaves "  ab" and the trim leaves "ab"; trimming first would have given
  // "abc".
  const Row rows[] = {
      {std::nullopt, 120, std::nullopt},
      {std::string(130, 'a'), 120, std::string(120, 'a')},
      {"   \t\x01\x7f  ", 120, std::nullopt},
      {"Acme\nCorp", 120, "AcmeCorp"},
      {"Caf\xC3\xA9 \xC2\x85X", 120, "Caf\xC3\xA9 X"},  // U+0085 is a C1 control
      {"  abc", 4, "ab"},                               // the cut comes before the trim
      {std::string(70, 'r'), 64, std::string(64, 'r')},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9"},  // characters, not bytes
      {"\xE2\x80\x83Name\xE2\x80\x83", 120, "Name"},        // Unicode white space trimmed
  };
  for (const Row& row : rows) EXPECT_EQ(clean_org_text(row.text, row.max), row.cleaned) << row.text.value_or("none");
}

TEST(SanitizeAvatarUrl, KeepsOnlyHttpsAddressesInTheirStandardForm) {
  struct Row {
    std::optional<std::string> text;
    std::optional<std::string> kept;
  };
  const Row rows[] = {
      {"  HTTPS://IMG.Example.COM/a.png ", "https://img.example.com/a.png"},
      {"http://img.example.com/a.png", std::nullopt},
      {"data:image/png;base64,AAAA", std::nullopt},
      {"not a url", std::nullopt},
      {std::nullopt, std::nullopt},
      {"https://img.example.com/" + std::string(2024, 'a'), "https://img.example.com/" + std::string(2024, 'a')},
      {"https://img.example.com/" + std::string(2025, 'a'), std::nullopt},
  };
  for (const Row& row : rows)
    EXPECT_EQ(sanitize_avatar_url(row.text), row.kept) << row.text.value_or("none").substr(0, 40);
}

TEST(OrganizationEntryFromRaw, AdmitsValidDistinctIdsWithDefaults) {
  // Holds the ids admitted so far: the first call adds org_A1, which is why the later record with
  // the same id is refused.
  std::set<std::string> seen;
  auto entry =
      organization_entry_from_raw({"org_A1", "   ", std::nullopt, std::nullopt, "http://x.example/p.png"}, seen);
  ASSERT_TRUE(entry);
  // A blank name and a missing role do not cost the organisation its entry; each gets a default,
  // and the http picture is dropped.
  EXPECT_EQ(entry->name, "Organization");
  EXPECT_EQ(entry->role, "org:member");
  EXPECT_EQ(entry->image_url, std::nullopt);
  EXPECT_FALSE(organization_entry_from_raw({"org_A1", "Again", {}, {}, {}}, seen));
  EXPECT_FALSE(organization_entry_from_raw({"org_A-1", "Bad", {}, {}, {}}, seen));
  EXPECT_FALSE(organization_entry_from_raw({std::nullopt, "None", {}, {}, {}}, seen));
  // An id with a leading space is refused as it stands, not trimmed into a valid one.
  EXPECT_FALSE(organization_entry_from_raw({" org_B1", "Untrimmed", {}, {}, {}}, seen));
}

TEST(SetTenantChoice, WritesTheFileOnlyWhenTheMapChanges) {
  test_support::TemporaryFolder folder;
  const auto file = folder.path() / "tenants.json";
  TenantMap map{folder.path(), {}};
  ASSERT_TRUE(set_tenant_choice(map, "user_abc", std::nullopt));
  EXPECT_FALSE(std::filesystem::exists(file)) << "a Personal choice without a member writes nothing";
  ASSERT_TRUE(set_tenant_choice(map, "user_abc", "org_A1"));
  EXPECT_EQ(test_support::read_file_text(file), "{\n  \"user_abc\": \"org_A1\"\n}");
  // With the file gone, its absence after the next call proves that nothing was written.
  std::filesystem::remove(file);
  ASSERT_TRUE(set_tenant_choice(map, "user_abc", "org_A1"));
  EXPECT_FALSE(std::filesystem::exists(file)) << "the same choice again writes nothing";
  // An invalid user id still counts as success but adds no entry, so the one for user_abc remains
  // alone.
  ASSERT_TRUE(set_tenant_choice(map, "bad id", "org_B1"));
  EXPECT_EQ(map.entries.size(), 1u);
  ASSERT_TRUE(set_tenant_choice(map, "user_abc", "not valid!"));
  EXPECT_TRUE(map.entries.empty()) << "an invalid organisation is the Personal choice";
  // Removing the last entry leaves a file with an empty object; the file itself is not deleted.
  EXPECT_EQ(test_support::read_file_text(file), "{}");
}

TEST(SetTenantChoice, AFailedWriteKeepsTheChoiceInMemory) {
  test_support::TemporaryFolder folder;
  // A plain file occupies the path that the map uses as its folder, so tenants.json cannot be
  // written there.
  test_support::write_file_text(folder.path() / "data", "a file where the folder should be");
  TenantMap map{folder.path() / "data", {}};
  auto written = set_tenant_choice(map, "user_abc", "org_A1");
  ASSERT_FALSE(written);
  EXPECT_TRUE(written.error().display().starts_with("File error: ")) << written.error().display();
  // The entry is set although the call failed, so a caller learns only from the result that the
  // choice was not saved.
  EXPECT_EQ(map.entries.at("user_abc"), "org_A1");
}

}  // namespace
}  // namespace vantorix::cloud
