/*
 * Checks which addresses share_url_on_site keeps: a match comes back unchanged and everything else
 * gives nullopt. The rows vary one thing at a time, the base address, the path or the token, so a
 * failing row points at the rule that broke.
 */
#include "cloud/sharing/screenshots/share_url_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vantorix::cloud {
namespace {

TEST(ShareUrlCheck, KeepsOnlyASharePageOfTheWebAddressWithAHexToken) {
  // The shortest token accepted, 24 digits, with both letter cases. Dropping one digit makes 23,
  // which is refused, and swapping the last for "g" fails on the digit alone.
  const std::string hex24 = "0123456789abcdefABCDEF01";
  // The longest token accepted, so one more "a", 65 in all, is refused.
  const std::string hex64(64, 'a');
  const struct {
    std::string web_url;
    std::string address;
    std::optional<std::string> kept;
  } rows[] = {
      {"https://app.example", "https://app.example/s/" + hex24, "https://app.example/s/" + hex24},
      // A stored address with trailing "/"s gives the same base.
      {"https://app.example//", "https://app.example/s/" + hex24, "https://app.example/s/" + hex24},
      {"https://app.example", "https://app.example/s/" + hex64, "https://app.example/s/" + hex64},
      {"https://app.example", "https://app.example/s/" + hex24.substr(1), std::nullopt},
      {"https://app.example", "https://app.example/s/" + hex64 + "a", std::nullopt},
      {"https://app.example", "https://app.example/s/" + hex24.substr(1) + "g", std::nullopt},
      {"https://app.example", "https://app.example/s/" + hex24 + "?utm=1", std::nullopt},
      {"https://app.example", "https://app.example/s/" + hex24 + "/", std::nullopt},
      {"https://app.example", "https://other.example/s/" + hex24, std::nullopt},
      {"https://app.example", "https://app.example.evil/s/" + hex24, std::nullopt},
      {"https://app.example", "https://APP.example/s/" + hex24, std::nullopt},
      {"https://app.example", "https://app.example/x/" + hex24, std::nullopt},
      {"https://app.example", "https://app.example/s/", std::nullopt},
      {"https://app.example", "", std::nullopt},
      // With no web address there is no share page to belong to.
      {"", "/s/" + hex24, std::nullopt},
  };
  // The address is printed because the rows carry no label.
  for (const auto& row : rows) EXPECT_EQ(share_url_on_site(row.web_url, row.address), row.kept) << row.address;
}

}  // namespace
}  // namespace vantorix::cloud
