#include "context/permission_authority.h"

#include "context/application_context.h"

#include <gtest/gtest.h>

namespace vantorix::context {
namespace {

TEST(PermissionAuthority, GrantsCommandsByWindowAndPage) {
  PermissionAuthority authority(fixed_capabilities());
  const PageOrigin local;
  const PageOrigin web_app{false, "https://app.vantorix.com/sign-in"};
  const PageOrigin elsewhere{false, "https://evil.example/sign-in"};
  struct Case {
    const char* label;
    PageOrigin page;
    const char* command;
    bool allowed;
  };
  const Case cases[] = {
      {"main", local, "platform_info", true},
      {"main", local, "local_mcp_status", true},
      {"recorder", local, "local_mcp_status", false},
      {"main", local, "auth_token_ready", false},
      {"vantorix-auth", web_app, "auth_token_ready", true},
      {"vantorix-auth", {false, "http://localhost:3000/cb"}, "auth_token_ready", true},
      {"vantorix-auth", elsewhere, "auth_token_ready", false},
      {"main", web_app, "platform_info", false},
      {"recording-mask-1", local, "platform_info", false},
      {"area-picker-2", local, "get_capture_prefs", true},
      {"area-picker-2", local, "platform_info", false},
      {"capture-stack", local, "platform_info", true},
      {"capture-stack", local, "get_capture_prefs", false},
      {"sop-pill", local, "platform_info", false},
      {"teleprompter", local, "get_capture_prefs", false},
      {"text-toast", local, "platform_info", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(authority.allows_command(c.label, c.page, c.command), c.allowed) << c.label << " " << c.command;
  }
  EXPECT_TRUE(authority.allows_shell("teleprompter", local, ShellPermission::StartDragging));
  EXPECT_FALSE(authority.allows_shell("teleprompter", local, ShellPermission::CloseOwnWindow));
  EXPECT_FALSE(authority.allows_shell("capture-stack", local, ShellPermission::StartDragging));
  EXPECT_FALSE(authority.allows_shell("recording-mask-3", local, ShellPermission::CoreDefaults));
  EXPECT_TRUE(authority.grants_anywhere("auth_token_ready"));
  EXPECT_FALSE(authority.grants_anywhere("no_such_command"));

  authority.add_capability({"vantorix-auth-custom", {"vantorix-auth"}, true, {"https://my.example/*"}, {"auth_token_ready"}, 0});
  EXPECT_TRUE(authority.allows_command("vantorix-auth", {false, "https://my.example/x"}, "auth_token_ready"));
}

TEST(PermissionAuthority, PatternsMatchWholeTexts) {
  EXPECT_TRUE(matches_pattern("area-picker-*", "area-picker-12"));
  EXPECT_TRUE(matches_pattern("area-picker-*", "area-picker-"));
  EXPECT_FALSE(matches_pattern("area-picker-*", "xarea-picker-1"));
  EXPECT_FALSE(matches_pattern("main", "main2"));
  EXPECT_TRUE(matches_pattern("https://a.com/*", "https://a.com/x/y"));
  EXPECT_FALSE(matches_pattern("https://a.com/*", "https://a.com.evil/x"));
  EXPECT_TRUE(matches_pattern("*-*", "a-b-c"));
}

TEST(ApplicationContext, IsTheSameFixedValueEveryTime) {
  auto context = build_generated_context(AssetTable({}, 0));
  EXPECT_EQ(context.version, (SemanticVersion{0, 1, 1}));
  ASSERT_EQ(context.windows.size(), 1u);
  const auto& main = context.windows[0];
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.title, "Vantorix");
  EXPECT_FALSE(main.visible);
  EXPECT_EQ(main.width, 1440);
  EXPECT_EQ(main.height, 900);
  EXPECT_EQ(main.min_width, 1024);
  EXPECT_EQ(main.min_height, 680);
  EXPECT_FALSE(main.x.has_value());
  EXPECT_FALSE(parse_semantic_version("0.1"));
  EXPECT_FALSE(parse_semantic_version("0.01.1"));
  EXPECT_FALSE(parse_semantic_version("1.2.3x"));
}

}  // namespace
}  // namespace vantorix::context
