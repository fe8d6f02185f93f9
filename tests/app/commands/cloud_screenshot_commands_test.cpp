#include "app/commands/cloud_screenshot_commands.h"

#include "cloud/sharing/upload_fixture.h"
#include "common/json/json.h"
#include "screenshots/screenshot_dir.h"

#include "support/command_harness.h"
#include "support/file_text.h"
#include "support/png_bytes.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::app::commands {
namespace {

namespace fs = std::filesystem;
namespace json = common::json;
using test_support::CloudStandIn;
using test_support::CommandHarness;
using Answer = test_support::UploadFixture::FunctionAnswer;
using Headers = std::vector<std::pair<std::string, std::string>>;

// 24 hex digits. The tests also accept a token of 32 and refuse lengths of 23 and 65, so tokens
// may vary in length within bounds.
constexpr std::string_view kToken = "aa11bb22cc33dd44ee55ff66";

class CloudScreenshotCommands : public test_support::UploadFixture {
 protected:
  CloudScreenshotCommands() {
    // The cloud state is moved out of the base fixture, so from here on it is reached through the
    // harness; cloud_ itself must not be used by a test.
    harness_.states().manage(std::move(*cloud_));
    harness_.states().manage(screenshots::ScreenshotDir{folder_});
    harness_.events().listen(std::string(screenshots::kScreenshotsChangedEvent),
                             [this](const json::Value&) { ++changes_; });
  }

  // The title travels in a header and may be percent-encoded, so "Team%20photo" is saved as "Team
  // photo". window is the label of the calling window, which the command checks.
  std::string save(const Headers& headers, std::string bytes, std::string window = "main") {
    return CommandHarness::marked_text(harness_.call_raw("save_cloud_screenshot", headers, std::move(bytes), window));
  }
  std::string share_url(std::string_view token = kToken) const { return web_.url() + "/s/" + std::string(token); }
  // A missing folder gives an empty list, since the first save is what creates it. Sorting is
  // needed because directory iteration has no fixed order.
  std::vector<std::string> folder_names() const {
    std::vector<std::string> names;
    if (!fs::exists(folder_)) return names;
    for (const auto& item : fs::directory_iterator(folder_)) names.push_back(item.path().filename().string());
    std::ranges::sort(names);
    return names;
  }
  // Reads the share record kept next to a picture: the stem "Team photo" leads to "Team
  // photo.share.json". The result is dereferenced unchecked, so use it where a record is expected.
  json::Value sidecar(const std::string& stem) const {
    return *json::parse(test_support::read_file_text(folder_ / (stem + ".share.json")));
  }

  // The id is turned into a JSON string by the library, so empty or odd ids still reach the
  // command as valid arguments.
  std::string image(const std::string& id, std::string window = "main") {
    return CommandHarness::marked_text(harness_.call("cloud_screenshot_image",
                                                     R"({"screenshotId":)" + json::to_compact(id) + "}", window,
                                                     std::chrono::seconds(30)));
  }
  // value is the raw JSON of the backend's answer. Calling this again replaces the earlier answer,
  // which the table of failures below relies on.
  void list(std::string value) {
    answer("screenshots:list", [value = std::move(value)](const json::Value&) { return Answer{value}; });
  }
  std::string picture_url(const std::string& name) const { return store_.url() + "/" + name; }
  // Gives the same answer whatever path is asked for, and labels it image/png even when the body
  // is not a picture.
  void serve_picture(int status, std::string body) {
    store_.handle([status, body = std::move(body)](const CloudStandIn::Request&) {
      return CloudStandIn::Answer{status, body, "image/png"};
    });
  }

  test_support::TemporaryFolder library_;
  // Not made yet: the first save creates it.
  fs::path folder_ = library_.path() / "Screenshots";
  // Declared before the harness, so it outlives the listener that counts into it. It is atomic so
  // that an event sent from another thread is counted correctly.
  std::atomic<int> changes_ = 0;
  CommandHarness harness_{cloud_screenshot_commands()};
};

TEST_F(CloudScreenshotCommands, SavesTheCopyWithItsShareRecordAndAnnouncesIt) {
  const std::string png = test_support::png_bytes(1600, 900);
  const std::string reply = save({{"x-title", "Team%20photo"}, {"x-share-url", share_url()}}, png);
  ASSERT_NE(reply.front(), '!') << reply;
  const json::Value entry = *json::parse(reply);
  const fs::path saved = folder_ / "Team photo.png";
  EXPECT_EQ(entry.find("path")->as_string(), saved.string());
  EXPECT_EQ(entry.find("fileName")->as_string(), "Team photo.png");
  EXPECT_EQ(entry.find("title")->as_string(), "Team photo");
  EXPECT_EQ(*entry.find("width")->to_u64(), 1600u);
  EXPECT_EQ(*entry.find("height")->to_u64(), 900u);
  EXPECT_EQ(entry.find("shareUrl")->as_string(), share_url());
  // The saved file equals the body byte for byte: the picture is checked but not encoded again.
  EXPECT_EQ(test_support::read_file_text(saved), png);
  EXPECT_EQ(sidecar("Team photo").find("shareUrl")->as_string(), share_url());
  EXPECT_EQ(changes_.load(), 1);
  EXPECT_TRUE(backend_.requests().empty()) << "saving a copy asks nothing of the backend";
}

TEST_F(CloudScreenshotCommands, SavesWithoutARecordAnAddressThatIsNoSharePageHere) {
  // The title doubles as the expected file name, so the rows do not collide in the folder. A bad
  // share address costs the copy its record but not the save: shareUrl is null and the picture is
  // still written.
  const std::pair<std::string, Headers> rows[] = {
      {"Other site", {{"x-title", "Other site"}, {"x-share-url", "https://other.example/s/" + std::string(kToken)}}},
      {"Short token", {{"x-title", "Short token"}, {"x-share-url", share_url(kToken.substr(1))}}},
      {"Long token", {{"x-title", "Long token"}, {"x-share-url", share_url(std::string(65, 'a'))}}},
      {"Not hex", {{"x-title", "Not hex"}, {"x-share-url", share_url("g" + std::string(kToken.substr(1)))}}},
      {"Unreadable", {{"x-title", "Unreadable"}, {"x-share-url", "bad\x01value"}}},
      {"Not shared", {{"x-title", "Not shared"}}},
  };
  for (const auto& [title, headers] : rows) {
    const std::string reply = save(headers, test_support::png_bytes(4, 4));
    ASSERT_NE(reply.front(), '!') << title << ": " << reply;
    EXPECT_TRUE(json::parse(reply)->find("shareUrl")->is_null()) << title;
    EXPECT_TRUE(fs::exists(folder_ / (title + ".png"))) << title;
    EXPECT_FALSE(fs::exists(folder_ / (title + ".share.json"))) << title;
  }
  // One event for each of the six rows, with or without a record.
  EXPECT_EQ(changes_.load(), 6);
}

TEST_F(CloudScreenshotCommands, ASecondCopyOfTheSameTitleTakesTheNextFreeNameWithARecordOfItsOwn) {
  const std::string second_token = "0123456789abcdef0123456789abcdef";
  const std::string first =
      save({{"x-title", "Team%20photo"}, {"x-share-url", share_url()}}, test_support::png_bytes(4, 4));
  const std::string second =
      save({{"x-title", "Team%20photo"}, {"x-share-url", share_url(second_token)}}, test_support::png_bytes(8, 8));
  ASSERT_NE(second.front(), '!') << second;
  EXPECT_EQ(json::parse(first)->find("fileName")->as_string(), "Team photo.png");
  EXPECT_EQ(json::parse(second)->find("fileName")->as_string(), "Team photo (2).png");
  // The record takes its name from the numbered file, so the second copy does not overwrite the
  // first one's link.
  EXPECT_EQ(folder_names(), (std::vector<std::string>{"Team photo (2).png", "Team photo (2).share.json",
                                                      "Team photo.png", "Team photo.share.json"}));
  EXPECT_EQ(sidecar("Team photo").find("shareUrl")->as_string(), share_url());
  EXPECT_EQ(sidecar("Team photo (2)").find("shareUrl")->as_string(), share_url(second_token));
  EXPECT_EQ(test_support::read_file_text(folder_ / "Team photo.png"), test_support::png_bytes(4, 4));
}

TEST_F(CloudScreenshotCommands, ATitleThatNamesAPathStillSavesInsideTheFolder) {
  // %2F decodes to a slash, making the title "Reports/../../Escaped". The slashes become dashes,
  // so the dots that remain are just part of a file name.
  const std::string reply = save({{"x-title", "Reports%2F..%2F..%2FEscaped"}}, test_support::png_bytes(4, 4));
  ASSERT_NE(reply.front(), '!') << reply;
  EXPECT_EQ(fs::path(json::parse(reply)->find("path")->as_string()).parent_path(), folder_);
  EXPECT_EQ(folder_names(), (std::vector<std::string>{"Reports-..-..-Escaped.png"}));
}

TEST_F(CloudScreenshotCommands, RefusesACallerOrABodyItCannotSaveBeforeWritingAnything) {
  const Headers titled = {{"x-title", "Team%20photo"}, {"x-share-url", share_url()}};
  // The second row has both a wrong window and an empty body and is answered for the window, so
  // the caller is checked first. A title with a control character counts as missing. Cutting the
  // PNG to 12 bytes leaves its 8-byte signature whole, so it fails when it is read and not as "not
  // a PNG".
  const struct {
    Headers headers;
    std::string body;
    std::string window;
    std::string reply;
  } rows[] = {
      {titled, test_support::png_bytes(4, 4), "screenshot-editor", "!Only the Vantorix window can do that"},
      {titled, "", "capture-stack", "!Only the Vantorix window can do that"},
      {{{"x-share-url", share_url()}}, test_support::png_bytes(4, 4), "main", "!Missing x-title"},
      {{{"x-title", "Tab\x7F"}}, test_support::png_bytes(4, 4), "main", "!Missing x-title"},
      {titled, "", "main", "!The image is empty"},
      {titled, "GIF89a and the rest of a picture", "main", "!The edited screenshot is not a PNG"},
      {titled, test_support::png_bytes(4, 4).substr(0, 12), "main", "!Unreadable PNG: "},
  };
  for (const auto& row : rows) {
    const std::string reply = save(row.headers, row.body, row.window);
    // Compares the beginning only, because "Unreadable PNG: " is followed by the reader's own
    // explanation.
    EXPECT_TRUE(reply.starts_with(row.reply)) << reply;
  }
  // Not even the folder was made, so the checks come before the first write.
  EXPECT_FALSE(fs::exists(folder_));
  EXPECT_EQ(changes_.load(), 0);
}

TEST_F(CloudScreenshotCommands, FetchesThePictureTheBackendListsForTheScreenshot) {
  const std::string png = test_support::png_bytes(1600, 900);
  // Answers 404 for other paths, so picking the wrong one of the two listed pictures would make
  // the fetch fail.
  store_.handle([png](const CloudStandIn::Request& request) {
    return request.target == "/team.png" ? CloudStandIn::Answer{200, png, "image/png"}
                                         : CloudStandIn::Answer{404, "{}"};
  });
  list(R"([{"_id":"shotRoadmap","url":")" + picture_url("roadmap.png") + R"("},{"_id":"shotTeam","url":")" +
       picture_url("team.png") + R"(","title":"Team photo"}])");
  EXPECT_EQ(image("shotTeam"), png);
  const auto listed = calls_to("screenshots:list");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].kind, "query");
  EXPECT_EQ(json::to_compact(listed[0].args), "{}");
  // One request to the store, sent without an authorization header: the address from the list is
  // enough to get the picture.
  ASSERT_EQ(store_.requests().size(), 1u);
  EXPECT_EQ(store_.requests()[0].header("authorization"), "") << "the person's token stays with the backend";
}

TEST_F(CloudScreenshotCommands, SaysWhyThePictureCannotBeHad) {
  serve_picture(200, test_support::png_bytes(4, 4));
  const std::string team = picture_url("team.png");
  // In the second row the first entry with the id has no address and decides the outcome, although
  // a later one has. In the fourth, one entry without an _id spoils the whole list. In the last,
  // the "Uncaught Error: " prefix is removed from the backend's message.
  const struct {
    std::string listed;  // the value of "screenshots:list"; empty: the backend fails
    std::string id;
    std::string reply;
  } rows[] = {
      {R"([{"_id":"shotRoadmap","url":")" + team + R"("}])", "shotTeam", "!That screenshot is no longer on Vantorix"},
      {R"([{"_id":"shotTeam"},{"_id":"shotTeam","url":")" + team + R"("}])", "shotTeam",
       "!That screenshot is no longer on Vantorix"},
      {R"([{"_id":"shotTeam","url":null}])", "shotTeam", "!That screenshot is no longer on Vantorix"},
      {R"([{"_id":"shotRoadmap"},{"url":")" + team + R"("}])", "shotTeam", "!missing field `_id`"},
      {"", "shotTeam", "!Screenshots are unavailable"},
  };
  for (const auto& row : rows) {
    if (row.listed.empty()) {
      answer("screenshots:list", [](const json::Value&) {
        return Answer{std::nullopt, "Uncaught Error: Screenshots are unavailable"};
      });
    } else {
      list(row.listed);
    }
    EXPECT_EQ(image(row.id), row.reply) << row.listed;
  }
  // The store would have served a picture, so an empty log shows that these failures were settled
  // before a download began.
  EXPECT_TRUE(store_.requests().empty());

  // The list has to be set again because the last row left the backend failing.
  list(R"([{"_id":"shotTeam","url":")" + team + R"("}])");
  serve_picture(403, "<Error>AccessDenied</Error>");
  EXPECT_EQ(image("shotTeam"), "!Vantorix storage refused the image (403)");
  // The store still calls this image/png, so the refusal comes from looking at the bytes and not
  // at the declared type.
  serve_picture(200, "<html>not a picture</html>");
  EXPECT_EQ(image("shotTeam"), "!That image is not a PNG, JPEG or WebP image");
}

TEST_F(CloudScreenshotCommands, AsksTheBackendNothingForAnIdOrACallerItRefuses) {
  // An empty list is ready, so an id that slipped through would be answered with "no longer on"
  // instead. The three ids fail on a dash, on a length of 65 and on being empty.
  list("[]");
  EXPECT_EQ(image("shot-team"), "!Not a Vantorix screenshot");
  EXPECT_EQ(image(std::string(65, 'a')), "!Not a Vantorix screenshot");
  EXPECT_EQ(image(""), "!Not a Vantorix screenshot");
  EXPECT_EQ(image("shotTeam", "screenshot-editor"), "!Only the Vantorix window can do that");
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_TRUE(web_.requests().empty());
}

TEST_F(CloudScreenshotCommands, AsksThePersonToSignInFirst) {
  // Takes away the stored session the base fixture signed in with. The missing session is noticed
  // locally, so the backend receives no request.
  secrets_->remove("com.vantorix.desktop.session", session_account());
  EXPECT_EQ(image("shotTeam"), "!Sign in to Vantorix first");
  EXPECT_TRUE(backend_.requests().empty());
}

}  // namespace
}  // namespace vantorix::app::commands
