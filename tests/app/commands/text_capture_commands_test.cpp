/*
 * Tests the commands behind captured text: opening a web link, copying text, and reading and
 * closing the result shown in a small toast window. They run on a fake clipboard, a fake opener
 * and the harness's record of windows. A capture outcome lives in a guarded state, which a test
 * fills directly and text_capture_result reads; closing the toast clears it.
 */
#include "app/commands/text_capture_commands.h"

#include "app/system/system_services.h"
#include "app/text_capture/text_toast_window.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_opener.h"
#include "screenshots/ocr/text_capture.h"

#include "support/command_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace vantorix::app::commands {
namespace {

using test_support::CommandHarness;

class TextCaptureCommands : public ::testing::Test {
 protected:
  // The clipboard and the opener are shared with the test, which scripts their failures and reads
  // what reached them. The monitor is 1440 by 900 at scale 1, so positions can be worked out
  // without conversion.
  TextCaptureCommands() {
    harness_.states().manage(SystemServices{nullptr, nullptr, clipboard_, opener_});
    harness_.states().manage(screenshots::TextCaptureState{});
    harness_.set_primary_monitor(MonitorInfo{0, 0, 1440, 900, 1.0});
  }
  std::string call(std::string name, std::string arguments = "{}") {
    return CommandHarness::marked_text(harness_.call(std::move(name), arguments));
  }
  // Relies on the constructor having managed this state, as the found pointer is dereferenced
  // unchecked. Callers must lock it before touching the value.
  common::Guarded<screenshots::TextCaptureState>& captures() {
    return *harness_.states().find<screenshots::TextCaptureState>();
  }

  std::shared_ptr<platform::fake::FakeClipboard> clipboard_ = std::make_shared<platform::fake::FakeClipboard>();
  std::shared_ptr<platform::fake::FakeOpener> opener_ = std::make_shared<platform::fake::FakeOpener>();
  CommandHarness harness_{text_capture_commands()};
};

TEST_F(TextCaptureCommands, OpenOnlyAbsoluteWebLinksWithAHostInTheirWrittenForm) {
  // Each accepted row replies "null"; the rest share one message, whether the scheme is wrong, the
  // host is missing or the text is no address at all.
  const std::pair<std::string, std::string> cases[] = {
      {R"(  https://Example.com/a b?q=1  )", "null"},
      // A no-break space before and a tab (escaped in the JSON) after.
      {"\u00A0http://example.com:80/x\\t", "null"},
      {"mailto:someone@example.com", "!Only web links can be opened"},
      {"ftp://example.com/file", "!Only web links can be opened"},
      {"http://", "!Only web links can be opened"},
      {"javascript:alert(1)", "!Only web links can be opened"},
      {"file:///etc/passwd", "!Only web links can be opened"},
      {"plain words", "!Only web links can be opened"},
      {"", "!Only web links can be opened"},
  };
  for (const auto& [url, reply] : cases) {
    EXPECT_EQ(call("open_barcode_link", R"({"url":")" + url + R"("})"), reply) << url;
  }
  // The opener gets the normalized form, not the text as sent: outer blanks are gone, the host is
  // in lower case, the inner space is %20 and the default port 80 is dropped. The exact list also
  // proves that no refused row reached the opener.
  EXPECT_EQ(opener_->opened_urls(),
            (std::vector<std::string>{"https://example.com/a%20b?q=1", "http://example.com/x"}));
  opener_->fail_next("no browser");
  EXPECT_EQ(call("open_barcode_link", R"({"url":"https://a.example"})"), "!Could not open the link: no browser");
}

TEST_F(TextCaptureCommands, CopyTextUnchangedOrSayWhy) {
  // The raw string holds a JSON escape, so the clipboard is expected to hold a real line break.
  // Unlike links, the text keeps its outer blanks.
  EXPECT_EQ(call("copy_text", R"({"text":"  two\nlines "})"), "null");
  EXPECT_EQ(clipboard_->texts(), (std::vector<std::string>{"  two\nlines "}));
  clipboard_->fail_next("the desktop did not answer");
  EXPECT_EQ(call("copy_text", R"({"text":"x"})"), "!Could not copy: the desktop did not answer");
}

TEST_F(TextCaptureCommands, GiveTheStoredOutcomeUntilTheToastCloses) {
  EXPECT_EQ(call("text_capture_result"), "null");
  // An outcome with an error and neither a result nor a copied flag; both missing parts are
  // written as null in the reply.
  captures().lock()->last = screenshots::TextCapture{std::nullopt, std::nullopt, "The screenshot failed: gone"};
  const std::string failure = R"({"result":null,"copied":null,"error":"The screenshot failed: gone"})";
  EXPECT_EQ(call("text_capture_result"), failure);
  // Asked twice on purpose: reading the outcome does not use it up.
  EXPECT_EQ(call("text_capture_result"), failure);

  ASSERT_TRUE(open_text_toast_window(harness_.application(), 116));
  EXPECT_EQ(harness_.take_window_log(), (std::vector<std::string>{"create text-toast"}));
  EXPECT_EQ(call("close_text_toast"), "null");
  // Taking the log also empties it, so the earlier "create" entry is not seen again.
  EXPECT_EQ(harness_.take_window_log(), (std::vector<std::string>{"destroy text-toast"}));
  EXPECT_EQ(call("text_capture_result"), "null");
  // Closing with no window open still succeeds and does nothing to the windows, so a repeated
  // close is harmless.
  EXPECT_EQ(call("close_text_toast"), "null");
  EXPECT_TRUE(harness_.take_window_log().empty());
}

TEST_F(TextCaptureCommands, AnswerNothingFromAStateAnEarlierHolderLeftHalfChanged) {
  captures().lock()->last = screenshots::TextCapture{std::nullopt, std::nullopt, "E"};
  try {
    // The exception leaves the block while this lock is held. The lock is released during
    // unwinding, but the state counts as half changed from then on.
    auto state = captures().lock();
    throw std::runtime_error("inside");
  } catch (const std::runtime_error&) {
  }
  // "E" was stored, yet the reply is null: the command neither trusts the value nor fails. Closing
  // the toast answers normally as well.
  EXPECT_EQ(call("text_capture_result"), "null");
  EXPECT_EQ(call("close_text_toast"), "null");
}

TEST_F(TextCaptureCommands, PlaceTheToastAtTheTopRightOfTheMainDisplay) {
  ASSERT_TRUE(open_text_toast_window(harness_.application(), 244));
  const auto changes = harness_.take_window_changes();
  // Guards the access to the first change below, and shows that opening makes one window change
  // and not a create followed by a move.
  ASSERT_EQ(changes.size(), 1u);
  const WindowRecord& toast = changes[0].second;
  EXPECT_EQ(toast.config.label, "text-toast");
  EXPECT_EQ(toast.config.fragment, "text-toast");
  EXPECT_EQ(toast.config.title, "Copied text");
  // 1440 wide less the toast's 360 and a margin of 24 puts the left edge at 1056. The height is
  // the 244 passed in, while the width is fixed.
  EXPECT_EQ(toast.config.x, 1440 - 360 - 24);
  EXPECT_EQ(toast.config.y, 48);
  EXPECT_EQ(toast.config.width, 360);
  EXPECT_EQ(toast.config.height, 244);
  EXPECT_FALSE(toast.config.focus);
  EXPECT_FALSE(toast.config.decorations);
  EXPECT_FALSE(toast.config.resizable);
  EXPECT_FALSE(toast.config.shadow);
  EXPECT_TRUE(toast.config.transparent);
  EXPECT_TRUE(toast.config.always_on_top);
  EXPECT_TRUE(toast.config.visible_on_all_workspaces);
}

}  // namespace
}  // namespace vantorix::app::commands
