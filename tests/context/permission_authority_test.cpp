/*
 * Checks which window may call which command from which page. Most tests build an authority
 * through application_authority, which feeds the command table's manifest, the shell manifests and
 * the fixed capabilities to PermissionAuthority::resolve, and then ask it about a window label, a
 * page and a key. Others use small hand-written capabilities, or call the pattern and version
 * helpers directly. add_capability changes an authority in place, so the order of the checks
 * around it matters. The last test builds the whole application context from the same command
 * names.
 */
#include "context/permission_authority.h"

#include "app/commands/application_commands.h"
#include "context/application_context.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

namespace vantorix::context {
namespace {

// The authority as the application builds it: the manifest of every application command.
std::unique_ptr<PermissionAuthority> application_authority(DevelopmentServer development_server) {
  // Only views are collected, not copies of the characters, so the text behind each name has to
  // live at least until application_manifest has used it.
  std::vector<std::string_view> names;
  for (const auto& row : app::commands::application_commands()) names.push_back(row.name);
  std::vector<PermissionManifest> manifests{application_manifest(names)};
  // The list must be complete before resolve runs, because resolve fails when a capability names a
  // permission that none of the manifests defines.
  for (auto& manifest : shell_manifests()) manifests.push_back(std::move(manifest));
  auto authority = PermissionAuthority::resolve(std::move(manifests), fixed_capabilities(development_server));
  EXPECT_TRUE(authority.has_value());
  return std::move(*authority);
}

// A grant needs the label, the page and the key to fit together. A default PageOrigin serves as
// the application's own page; the other origins set the first field to false and carry a URL.
TEST(PermissionAuthority, GrantsCommandsByWindowAndPage) {
  auto authority = application_authority(DevelopmentServer::Refused);
  const PageOrigin local;
  const PageOrigin web_app{false, "https://app.vantorix.com/sign-in"};
  const PageOrigin elsewhere{false, "https://evil.example/sign-in"};
  const PageOrigin development{false, "http://localhost:3000/cb"};
  struct Case {
    const char* label;
    PageOrigin page;
    std::string_view key;
    bool allowed;
  };
  // Rows come in near pairs that differ in one value. auth_token_ready is allowed to vantorix-auth
  // from the local page and from the web app, but refused to main on the same local page, and
  // vantorix-auth is in turn refused platform_info. The recording-mask-1 rows are all refusals,
  // even for the events key, while area-picker-1 and area-picker-2 both have grants.
  const Case cases[] = {
      {"main", local, "platform_info", true},
      {"main", local, "local_mcp_status", true},
      {"recorder", local, "platform_info", true},
      {"recorder", local, "local_mcp_status", false},
      {"recorder", local, "window_exists", true},
      {"countdown", local, "hide_countdown", true},
      {"teleprompter", local, "window_exists", false},
      {"camera-preview", local, "hide_camera_preview", true},
      {"main", local, "auth_token_ready", false},
      {"vantorix-auth", web_app, "auth_token_ready", true},
      {"vantorix-auth", local, "auth_token_ready", true},
      {"vantorix-auth", development, "auth_token_ready", false},
      {"vantorix-auth", elsewhere, "auth_token_ready", false},
      {"vantorix-auth", web_app, "platform_info", false},
      {"main", web_app, "platform_info", false},
      {"recording-mask-1", local, "platform_info", false},
      {"recording-mask-1", local, "get_capture_prefs", false},
      {"recording-mask-1", local, kEventsKey, false},
      {"area-picker-2", local, "get_capture_prefs", true},
      {"area-picker-2", local, "platform_info", false},
      {"capture-stack", local, "platform_info", true},
      {"capture-stack", local, "get_capture_prefs", false},
      {"sop-pill", local, "platform_info", false},
      {"sop-pill", local, "start_sop_capture", true},
      {"teleprompter", local, "get_capture_prefs", false},
      {"teleprompter", local, "save_project_script", true},
      {"text-toast", local, "platform_info", false},
      {"text-toast", local, "copy_text", true},
      {"main", local, "no_such_command", false},
      {"teleprompter", local, kStartDraggingKey, true},
      {"teleprompter", local, kCloseWindowKey, false},
      {"capture-stack", local, kStartDraggingKey, false},
      {"capture-stack", local, kCloseWindowKey, false},
      {"capture-stack", local, kOpenUrlKey, true},
      {"recorder", local, kCloseWindowKey, true},
      {"sop-pill", local, kOpenUrlKey, false},
      {"area-picker-1", local, kEventsKey, true},
      {"vantorix-auth", local, kEventsKey, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(authority->allows(c.label, c.page, c.key), c.allowed) << c.label << " " << c.key;
  }
  // This is the question the table's development row asks, and only the DevelopmentServer argument
  // differs, so the changed answer comes from that argument alone.
  EXPECT_TRUE(
      application_authority(DevelopmentServer::Granted)->allows("vantorix-auth", development, "auth_token_ready"))
      << "a development build trusts its local server";
}

TEST(PermissionAuthority, TheManifestComesFromTheCommandTableAndTheCapabilitiesCoverIt) {
  auto authority = application_authority(DevelopmentServer::Refused);
  const auto rows = app::commands::application_commands();
  std::set<std::string> granted;
  // These are grants per capability, not distinct commands: a command granted by two capabilities
  // counts twice here but once in the granted set. The numbers have to be updated whenever a
  // command joins or leaves a capability.
  const std::map<std::string, std::size_t> expected_counts{
      {"desktop-windows", 159},   {"library-only", 25}, {"capture-stack-window", 20}, {"sop-pill-window", 10},
      {"teleprompter-window", 2}, {"area-pickers", 5},  {"text-toast-window", 4},     {"sign-in-window", 1}};
  std::map<std::string, std::size_t> counts;
  for (const auto& capability : fixed_capabilities(DevelopmentServer::Refused)) {
    for (const auto& permission : capability.permissions) {
      // Command permissions carry this prefix. Other permissions must stay out, since the set is
      // later compared with one built from the command table alone.
      if (!permission.starts_with("allow-")) continue;
      // An entry appears only with its first command grant, so a capability without such grants is
      // absent from the map rather than present with a count of zero.
      ++counts[capability.identifier];
      granted.insert(permission);
    }
  }
  EXPECT_EQ(counts, expected_counts);
  std::set<std::string> every_command;
  for (const auto& row : rows) {
    EXPECT_TRUE(authority->is_command(row.name)) << row.name;
    // allow_permission also turns underscores into hyphens, so both sets must hold the converted
    // spelling to be comparable.
    every_command.insert(allow_permission(row.name));
  }
  EXPECT_EQ(granted, every_command) << "every command is granted somewhere, and nothing else is";
  EXPECT_FALSE(authority->is_command("no_such_command"));
  EXPECT_EQ(allow_permission("list_projects"), "allow-list-projects");
  EXPECT_EQ(deny_permission("list_projects"), "deny-list-projects");
}

// Being known and being granted are separate: the manifest lists both names, but the only
// capability at the start names just platform_info.
TEST(PermissionAuthority, ANewCommandIsCallableFromNowhereUntilACapabilityNamesIt) {
  const std::string_view names[] = {"platform_info", "brand_new"};
  auto authority = *PermissionAuthority::resolve({application_manifest(names)},
                                                 {{"only-info", {"main"}, true, {}, {"allow-platform-info"}}});
  EXPECT_TRUE(authority->is_command("brand_new"));
  EXPECT_FALSE(authority->allows("main", {}, "brand_new"));
  EXPECT_TRUE(authority->allows("main", {}, "platform_info"));
  EXPECT_EQ(authority->grants_of("platform_info").size(), 1u);

  // No manifest defines allow-gone, and that single unknown permission makes the whole resolve
  // fail.
  auto unknown =
      PermissionAuthority::resolve({application_manifest(names)}, {{"bad", {"main"}, true, {}, {"allow-gone"}}});
  EXPECT_FALSE(unknown.has_value());
  // The valid permission stands before the unknown one on purpose. If grants were applied one by
  // one as they are read, brand_new would already be callable when the call fails.
  EXPECT_FALSE(authority->add_capability({"bad", {"main"}, true, {}, {"allow-brand-new", "allow-gone"}}));
  EXPECT_FALSE(authority->allows("main", {}, "brand_new")) << "a failed capability adds nothing";

  // The star covers main as well, so platform_info now has both the earlier allow and this deny.
  // The later checks depend on the capability being there, hence the ASSERT.
  ASSERT_TRUE(authority->add_capability({"deny", {"*"}, true, {}, {"deny-platform-info", "allow-brand-new"}}));
  EXPECT_FALSE(authority->allows("main", {}, "platform_info")) << "a deny grant wins over any allow";
  EXPECT_TRUE(authority->allows("main", {}, "brand_new"));
}

// The scheme decides, and its letter case counts: the upper-case form of an accepted scheme is
// refused, and so is an empty address.
TEST(PermissionAuthority, TheOpenerOpensOnlyWebMailAndPhoneAddresses) {
  auto authority = application_authority(DevelopmentServer::Refused);
  const struct {
    const char* address;
    bool allowed;
  } cases[] = {
      {"https://vantorix.com/help", true}, {"http://example.com", true},
      {"mailto:help@vantorix.com", true},  {"tel:+441234", true},
      {"ftp://example.com/file", false},   {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},      {"vantorix://edit/abc", false},
      {"HTTPS://example.com", false},      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(authority->scope_allows("opener", c.address), c.allowed) << c.address;
}

TEST(PermissionAuthority, SignInCapabilityNamesTheConfiguredAddress) {
  auto authority = application_authority(DevelopmentServer::Refused);
  const Capability capability = sign_in_capability("https://My.Example:8443");
  // The identifier is the address in lower case with each punctuation character turned into a
  // hyphen, so the three characters after the scheme give three hyphens in a row.
  EXPECT_EQ(capability.identifier, "vantorix-auth-https---my-example-8443");
  // Unlike the identifier, the URL pattern keeps the letter case of the address. The added slash
  // and star cover every path below it.
  EXPECT_EQ(capability.remote_urls, (std::vector<std::string>{"https://My.Example:8443/*"}));
  // Asking before the capability is added shows that the later grant comes from it and not from
  // the fixed capabilities.
  EXPECT_FALSE(authority->allows("vantorix-auth", {false, "https://My.Example:8443/"}, "auth_token_ready"));
  ASSERT_TRUE(authority->add_capability(capability));
  EXPECT_TRUE(authority->allows("vantorix-auth", {false, "https://My.Example:8443/"}, "auth_token_ready"));
  // The new capability opens one command to one window; neither another window nor another command
  // gains from the address.
  EXPECT_FALSE(authority->allows("main", {false, "https://My.Example:8443/"}, "auth_token_ready"));
  EXPECT_FALSE(authority->allows("vantorix-auth", {false, "https://My.Example:8443/"}, "platform_info"));
}

TEST(PermissionAuthority, PatternsMatchWholeTexts) {
  EXPECT_TRUE(matches_pattern("area-picker-*", "area-picker-12"));
  // A star also matches an empty run of characters.
  EXPECT_TRUE(matches_pattern("area-picker-*", "area-picker-"));
  EXPECT_FALSE(matches_pattern("area-picker-*", "xarea-picker-1"));
  EXPECT_FALSE(matches_pattern("main", "main2"));
  EXPECT_TRUE(matches_pattern("https://a.com/*", "https://a.com/x/y"));
  // The slash before the star has to match too, so a longer host name that merely begins with the
  // same letters is refused.
  EXPECT_FALSE(matches_pattern("https://a.com/*", "https://a.com.evil/x"));
  // With two stars the text can be split at either hyphen, for example into a and b-c; one split
  // that fits is enough.
  EXPECT_TRUE(matches_pattern("*-*", "a-b-c"));
}

TEST(ApplicationContext, IsTheSameFixedValueEveryTime) {
  std::vector<std::string_view> names;
  for (const auto& row : app::commands::application_commands()) names.push_back(row.name);
  // An empty asset table is enough here, since none of the checks reads an asset.
  auto context = build_generated_context(AssetTable({}, 0), names);
  EXPECT_TRUE(context.authority->allows("main", {}, "platform_info"));
  // With no names the manifest defines no commands, so the fixed capabilities name unknown ones.
  // Here that ends in an exception, where resolve returns a failed result.
  EXPECT_THROW(build_generated_context(AssetTable({}, 0), {}), std::logic_error)
      << "a capability naming a command the table lacks is a fault of the tables";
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
  // Three ways to be malformed: a part too few, a leading zero, and text after the last number.
  EXPECT_FALSE(parse_semantic_version("0.1"));
  EXPECT_FALSE(parse_semantic_version("0.01.1"));
  EXPECT_FALSE(parse_semantic_version("1.2.3x"));
}

}  // namespace
}  // namespace vantorix::context
