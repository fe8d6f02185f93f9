// The rules of the settings files beyond their shared fallback: defaults per key, explicit
// nulls, the catalog check and the tenant ids.
#include "settings/cloud_settings.h"
#include "settings/keystroke_settings.h"
#include "settings/shortcut_settings.h"
#include "settings/tenants.h"
#include "settings/transcription_settings.h"

#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::settings {
namespace {

using test_support::TemporaryFolder;
using test_support::write_file_text;

// The name must be the one the loader looks for inside the folder; otherwise it finds nothing and
// the test sees defaults. The folder lives until the function returns, so the loader has finished
// reading before it is removed.
template <class Loader>
auto load_from(const std::string& name, const std::string& text, Loader load) {
  TemporaryFolder folder;
  write_file_text(folder.path() / name, text);
  return load(folder.path());
}

TEST(ShortcutSettings, AbsentKeysTakeTheirOwnDefaultsAndNullMeansNoShortcut) {
  const auto load = [](const auto& folder) { return load_shortcut_settings(folder); };
  auto disabled = load_from("shortcuts.json", R"({"enabled":false})", load);
  // Starting from a default record and changing one member shows that all the absent keys keep
  // their defaults.
  ShortcutSettings expected;
  expected.enabled = false;
  EXPECT_EQ(disabled, expected);

  // Null clears a shortcut, while the absent captureText keeps its default. The unknown key extra
  // is ignored and does not spoil the file.
  auto no_timer = load_from("shortcuts.json", R"({"selfTimer":null,"captureArea":null,"record":"Ctrl+KeyR","extra":1})", load);
  EXPECT_EQ(no_timer.self_timer, std::nullopt);
  EXPECT_EQ(no_timer.capture_area, std::nullopt);
  EXPECT_EQ(no_timer.record, "Ctrl+KeyR");
  EXPECT_EQ(no_timer.capture_text, "Alt+Cmd+Shift+Digit7");
}

TEST(ShortcutSettings, AcceleratorsAreKeptExactlyAsGiven) {
  // Reading neither trims nor changes case; the spaces inside and around the text survive.
  auto read = json::from_text<ShortcutSettings>(R"({"record":"  alt + cmd+KeyR "})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->record, "  alt + cmd+KeyR ");
  auto wrong = json::from_text<ShortcutSettings>(R"({"captureSop":5})");
  ASSERT_FALSE(wrong);
  // The column counts from 1 and points at the value: the brace is 1, the quoted key takes 2 to
  // 13, the colon 14 and the 5 is 15.
  EXPECT_EQ(wrong.error().display(), "invalid type: integer `5`, expected a string at line 1 column 15");
}

TEST(TranscriptionSettings, AModelOutsideTheCatalogGivesBothDefaults) {
  const auto load = [](const auto& folder) { return load_transcription_settings(folder); };
  // The false for autoTranscribe is valid but is lost along with the unknown model: the record
  // falls back as a whole. The next case shows that names are matched with their case, as Small is
  // refused and small accepted.
  EXPECT_EQ(load_from("transcription.json", R"({"model":"medium","autoTranscribe":false})", load),
            (TranscriptionSettings{"base", true}));
  EXPECT_EQ(load_from("transcription.json", R"({"model":"Small","autoTranscribe":false})", load),
            (TranscriptionSettings{"base", true}));
  EXPECT_EQ(load_from("transcription.json", R"({"model":"small","autoTranscribe":false})", load),
            (TranscriptionSettings{"small", false}));

  auto missing = json::from_text<TranscriptionSettings>(R"({"model":"small"})");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message(), "missing field `autoTranscribe`");
}

TEST(CloudSettings, OnlyAWebAddressGivesTheProductionDefaults) {
  const auto load = [](const auto& folder) { return load_cloud_settings(folder); };
  // Without convexUrl the given webUrl is dropped too, so an address of one's own is never paired
  // with the default backend. With both present, the absent organizations reads as false.
  EXPECT_EQ(load_from("settings.json", R"({"webUrl":"https://mine.example"})", load), default_cloud_settings());
  EXPECT_EQ(load_from("settings.json", R"({"webUrl":"https://w.example","convexUrl":"https://c.example"})", load),
            (Settings{"https://w.example", "https://c.example", false}));
  EXPECT_TRUE(default_cloud_settings().web_url.starts_with("https://"));
  EXPECT_TRUE(default_cloud_settings().convex_url.starts_with("https://"));
  EXPECT_FALSE(default_cloud_settings().web_url.ends_with("/"));
}

TEST(KeystrokeSettings, DefaultsApplyInsideTheStyleToo) {
  // Capture, theme and position are absent at two levels, and each is filled in without disturbing
  // the given size.
  auto large = json::from_text<KeystrokeSettings>(R"({"style":{"size":"large"}})");
  ASSERT_TRUE(large);
  EXPECT_EQ(*large, (KeystrokeSettings{KeyCapture::Off, {KeyTheme::Dark, KeySize::Large, KeyPosition::Bottom}}));

  auto capital = json::from_text<KeystrokeSettings>(R"({"capture":"all","style":{"position":"Top"}})");
  ASSERT_FALSE(capital);
  EXPECT_EQ(capital.error().message(),
            "unknown variant `Top`, expected one of `bottom`, `bottomLeft`, `bottomRight`, `top`");

  // With two variants the message joins them with "or"; the four positions above are listed after
  // "one of". A value parsed beforehand has no position to report, so display() ends with the
  // variants.
  auto theme = json::from_value<KeystrokeSettings>(*json::parse(R"({"style":{"theme":"Dark"}})"));
  ASSERT_FALSE(theme);
  EXPECT_EQ(theme.error().display(), "unknown variant `Dark`, expected `dark` or `light`");
}

TEST(Tenants, OnlyValidUserAndOrganizationIdsAreKept) {
  // With its prefix each of these ids is 96 characters long: 5 + 91 and 4 + 92. Ids without a
  // prefix are taken at 16 and at 64 characters.
  const std::string user_91 = "user_" + std::string(91, 'a');
  const std::string org_92 = "org_" + std::string(92, 'b');
  const std::string plain_16(16, 'c');
  const std::string plain_64(64, 'd');
  // Eight pairs, of which three survive. The other five each have one bad side: a user id of 97
  // characters, an empty organization suffix, plain ids of 15 and 65 characters, and a letter
  // outside ASCII. A bad pair is dropped alone and the rest of the file still counts.
  const std::string text = "{\"" + user_91 + "\":\"" + org_92 + "\",\"" + plain_16 + "\":\"" + plain_64 +
                           "\",\"user_" + std::string(92, 'a') + "\":\"org_x\",\"user_ok\":\"org_\"," +
                           "\"user_two\":\"" + std::string(15, 'e') + "\",\"" + std::string(65, 'f') +
                           "\":\"org_y\",\"user_é\":\"org_z\",\"user_a\":\"org_a\"}";
  auto kept = load_from("tenants.json", text, [](const auto& folder) { return load_tenants(folder); });
  EXPECT_EQ(kept, (TenantChoices{{user_91, org_92}, {plain_16, plain_64}, {"user_a", "org_a"}}));
}

TEST(Tenants, IdRulesAtTheirBoundaries) {
  // An id without a prefix passes both checks, since nothing in it tells a user from an
  // organization, while a prefixed one passes only its own. The minimum of 16 applies to plain
  // ids: user_a is accepted with 6 characters.
  const struct {
    std::string id;
    bool is_user;
    bool is_org;
  } cases[] = {
      {"user_a", true, false},
      {"user_" + std::string(91, '9'), true, false},
      {"user_" + std::string(92, '9'), false, false},
      {"user_", false, false},
      {"org_Z", false, true},
      {"org_" + std::string(92, 'x'), false, true},
      {"org_" + std::string(93, 'x'), false, false},
      {std::string(15, 'A'), false, false},
      {std::string(16, 'A'), true, true},
      {std::string(64, '0'), true, true},
      {std::string(65, '0'), false, false},
      {"user_a-b", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_valid_user_id(c.id), c.is_user) << c.id;
    EXPECT_EQ(is_valid_org_id(c.id), c.is_org) << c.id;
  }
}

}  // namespace
}  // namespace vantorix::settings
