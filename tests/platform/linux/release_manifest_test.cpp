// The release manifest: newer versions only, this platform's entry, https addresses.
#include "platform/linux/release_manifest.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::platform::linux {
namespace {

// `version` is pasted in raw, so the caller brings its JSON quotes: `R"("0.2.0")"` makes a string,
// a bare `7` a number. `platform` and `url` land inside quotes already in the template.
std::string manifest(std::string version, std::string platform = "linux-x86_64", std::string url = "https://dl.example/v.tar.gz") {
  return R"({"version":)" + version + R"(,"notes":"Fixes","pub_date":"2026-12-01","platforms":{")" + platform +
         R"(":{"url":")" + url + R"(","signature":"c2ln"}}})";
}

// The result has two layers: the outer one says whether the manifest could be read, the inner one
// whether it offers a release.
TEST(ReleaseManifest, OffersOnlyANewerReleaseForThisPlatform) {
  auto newer = read_release_manifest(manifest(R"("0.2.0")"), "0.1.1", "linux-x86_64");
  ASSERT_TRUE(newer) << newer.error().display();
  ASSERT_TRUE(*newer);
  EXPECT_EQ((*newer)->version, "0.2.0");
  EXPECT_EQ((*newer)->notes, "Fixes");
  EXPECT_EQ((*newer)->archive_url, "https://dl.example/v.tar.gz");
  EXPECT_EQ((*newer)->signature, "c2ln");
  EXPECT_EQ((*newer)->manifest.find("pub_date")->as_string(), "2026-12-01");
  // Equal, older, and a prerelease of the installed version: each reads without error yet offers
  // nothing.
  for (const char* version : {R"("0.1.1")", R"("0.1.0")", R"("0.1.1-beta.2")"}) {
    auto same = read_release_manifest(manifest(version), "0.1.1", "linux-x86_64");
    ASSERT_TRUE(same) << version;
    EXPECT_FALSE(*same) << version;
  }
}

TEST(ReleaseManifest, RefusesAManifestItCannotUse) {
  // A version that is a JSON number, as in `manifest("7")`, counts as missing; a string of the
  // wrong form, such as 01.2.3 with its leading zero, is quoted back in the failure.
  const struct {
    std::string text;
    std::string failure;
  } rows[] = {
      {"<html>", "the release manifest is not JSON: "},
      {"[1]", "the release manifest is not a JSON object"},
      {R"({"platforms":{}})", "the release manifest has no version"},
      {manifest("7"), "the release manifest has no version"},
      {manifest(R"("soon")"), "the release manifest's version soon is not a version"},
      {manifest(R"("1.2")"), "the release manifest's version 1.2 is not a version"},
      {manifest(R"("01.2.3")"), "the release manifest's version 01.2.3 is not a version"},
      {manifest(R"("0.2.0")", "windows-x86_64"), "the release manifest has no release for linux-x86_64"},
      {manifest(R"("0.2.0")", "linux-x86_64", "http://dl.example/v.tar.gz"), "the release archive's address is not https"},
      {R"({"version":"0.2.0","platforms":{"linux-x86_64":{"url":"https://x"}}})",
       "the release manifest's entry for linux-x86_64 lacks its url or signature"},
  };
  for (const auto& row : rows) {
    auto read = read_release_manifest(row.text, "0.1.1", "linux-x86_64");
    ASSERT_FALSE(read) << row.text;
    // Only the beginning is compared, because the JSON failure goes on after its colon with detail
    // the row leaves open.
    EXPECT_TRUE(read.error().display().starts_with(row.failure)) << read.error().display();
  }
}

TEST(ReleaseVersions, CompareAsSemanticVersions) {
  // `newer` is empty where the candidate is no version: 1.0 has two parts, and 1.0.0- has nothing
  // after its hyphen. Numeric prerelease parts compare as numbers, so rc.10 beats rc.2, though as
  // text "10" sorts before "2". Build metadata counts for nothing: 1.0.0+build.5 is not newer than
  // 1.0.0.
  const struct {
    const char* candidate;
    const char* current;
    std::optional<bool> newer;
  } rows[] = {
      {"1.10.0", "1.9.2", true},   {"0.1.2", "0.1.1", true},         {"v2.0.0", "1.99.99", true},
      {"2.0.0", "2.0.0-rc.1", true}, {"2.0.0-rc.2", "2.0.0-rc.10", false}, {"2.0.0-rc.10", "2.0.0-rc.2", true},
      {"2.0.0-beta", "2.0.0-alpha.1", true}, {"1.0.0+build.5", "1.0.0", false}, {"1.0", "0.9.0", std::nullopt},
      {"1.0.0-", "0.9.0", std::nullopt},
  };
  for (const auto& row : rows) EXPECT_EQ(is_newer_version(row.candidate, row.current), row.newer) << row.candidate;
}

}  // namespace
}  // namespace vantorix::platform::linux
