#include "app/links/desktop_link.h"

#include "app/commands/shell_commands.h"
#include "app/links/pending_desktop_link.h"
#include "app/startup/application.h"
#include "app/startup/run_events.h"
#include "support/command_harness.h"
#include "support/recorded_frames.h"

#include <gtest/gtest.h>

namespace vantorix::app {
namespace {

using test_support::CommandHarness;

TEST(DesktopLink, ParsesTheWebApplicationsLinks) {
  // The longest id accepted: one more character, as in the sixth row, makes the link invalid.
  const std::string id64(64, 'a');
  // The scheme may be in capitals, but the action must be lower-case "edit". Slashes around the id
  // are dropped; the id is taken without percent-decoding, so %61 fails although it would decode
  // to "a". A server that cannot be used costs just the server, not the link. A usable one is
  // percent-decoded, loses its trailing slashes, keeps its letter case, and is the first if
  // several are given.
  const struct {
    std::string text;
    std::optional<DesktopLink> link;
  } cases[] = {
      {"vantorix://edit/abc_123", DesktopLink{"edit", "abc_123", std::nullopt}},
      {"vantorix://edit/abc_123/", DesktopLink{"edit", "abc_123", std::nullopt}},
      {"vantorix://edit//abc_123//", DesktopLink{"edit", "abc_123", std::nullopt}},
      {"VANTORIX://edit/Ab9", DesktopLink{"edit", "Ab9", std::nullopt}},
      {"vantorix://edit/" + id64, DesktopLink{"edit", id64, std::nullopt}},
      {"vantorix://edit/" + id64 + "a", std::nullopt},
      {"vantorix://EDIT/abc", std::nullopt},
      {"vantorix:edit/abc", std::nullopt},
      {"vantorix://edit/a/b", std::nullopt},
      {"vantorix://edit/a-b", std::nullopt},
      {"vantorix://edit/a%20b", std::nullopt},
      {"vantorix://edit/%61", std::nullopt},
      {"vantorix://edit/", std::nullopt},
      {"vantorix://edit", std::nullopt},
      {"vantorix://open/abc", std::nullopt},
      {"https://edit/abc", std::nullopt},
      {"vantorix://edit/abc\xff", std::nullopt},
      {"vantorix://edit/abc?server=https://app.example.com/", DesktopLink{"edit", "abc", "https://app.example.com"}},
      {"vantorix://edit/abc?server=https%3A%2F%2Fapp.example.com%2F%2F",
       DesktopLink{"edit", "abc", "https://app.example.com"}},
      {"vantorix://edit/abc?server=HTTP://Local.Test:3000", DesktopLink{"edit", "abc", "HTTP://Local.Test:3000"}},
      {"vantorix://edit/abc?server=ftp://app.example.com", DesktopLink{"edit", "abc", std::nullopt}},
      {"vantorix://edit/abc?server=app.example.com", DesktopLink{"edit", "abc", std::nullopt}},
      {"vantorix://edit/abc?server=https://", DesktopLink{"edit", "abc", std::nullopt}},
      {"vantorix://edit/abc?server=https://a.com&server=https://b.com", DesktopLink{"edit", "abc", "https://a.com"}},
      {"vantorix://edit/abc?other=1&server=http://a.com#x", DesktopLink{"edit", "abc", "http://a.com"}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_deep_link(c.text), c.link) << c.text;
}

TEST(DesktopLink, SerialisesWithANullServer) {
  EXPECT_EQ(common::json::to_compact(DesktopLink{"edit", "abc", std::nullopt}),
            R"({"action":"edit","videoId":"abc","server":null})");
  EXPECT_EQ(common::json::to_compact(DesktopLink{"edit", "abc", "https://a.com"}),
            R"({"action":"edit","videoId":"abc","server":"https://a.com"})");
  EXPECT_EQ(serialize_desktop_link({"edit", "abc", std::nullopt}),
            *common::json::parse(R"({"action":"edit","videoId":"abc","server":null})"));
}

class DesktopLinks : public ::testing::Test {
 protected:
  DesktopLinks() {
    context::WindowConfig main;
    main.label = "main";
    EXPECT_TRUE(harness_.windows().create(main));
    harness_.events().attach("main", main_events_);
    harness_.states().manage(PendingDesktopLink{});
    // Throws away the log of the window's creation, so a test sees just what the link caused.
    harness_.take_window_log();
  }
  std::string take() { return CommandHarness::marked_text(harness_.call("take_desktop_link", "{}")); }

  CommandHarness harness_{commands::shell_commands()};
  std::shared_ptr<test_support::RecordedFrames> main_events_ = std::make_shared<test_support::RecordedFrames>();
};

TEST_F(DesktopLinks, TheLastLaunchArgumentThatIsALinkIsDeliveredAndTakenOnce) {
  // The last two arguments are not links: one has a capitalised action, the other ends in an
  // incomplete UTF-8 sequence. The flag is skipped too, and of the two valid links the later one
  // wins.
  const std::vector<std::string> arguments = {"vantorix://edit/first", "--flag", "vantorix://edit/second",
                                              "vantorix://EDIT/third", "vantorix://edit/\xc3"};
  handle_launch_desktop_links(harness_.application(), arguments);
  EXPECT_EQ(harness_.take_window_log(), (std::vector<std::string>{"show main", "focus main"}));
  // The event's keys are sorted, whereas the command's reply below keeps the order action,
  // videoId, server.
  EXPECT_EQ(main_events_->received(),
            (std::vector<std::string>{
                R"({"event":"desktop-link","id":1,"payload":{"action":"edit","server":null,"videoId":"second"}})"}));
  EXPECT_EQ(take(), R"({"action":"edit","videoId":"second","server":null})");
  EXPECT_EQ(take(), "null");
}

TEST_F(DesktopLinks, OpenedAddressesReplaceTheLinkNotYetTaken) {
  handle_run_event(harness_.application(), OpenUrlsEvent{{"vantorix://edit/one"}});
  handle_run_event(harness_.application(), OpenUrlsEvent{{"vantorix://edit/two", "https://x.com", "nonsense"}});
  // Neither address parses, the second because it lacks the slashes after the scheme, so "two"
  // stays pending.
  handle_run_event(harness_.application(), OpenUrlsEvent{{"https://x.com", "vantorix:edit/three"}});
  EXPECT_EQ(main_events_->received().size(), 2u) << "the third event had no link: nothing happened";
  EXPECT_EQ(take(), R"({"action":"edit","videoId":"two","server":null})");
  EXPECT_EQ(take(), "null");
}

TEST_F(DesktopLinks, APoisonedPendingLinkIsStillUsed) {
  try {
    // The guard is still held when the exception leaves the block, which marks the lock as
    // poisoned. Storing and taking a link must both work afterwards.
    auto held = harness_.states().find<PendingDesktopLink>()->lock();
    throw std::runtime_error("a holder failed");
  } catch (const std::runtime_error&) {
  }
  handle_launch_desktop_links(harness_.application(), std::vector<std::string>{"vantorix://edit/abc"});
  EXPECT_EQ(take(), R"({"action":"edit","videoId":"abc","server":null})");
}

}  // namespace
}  // namespace vantorix::app
