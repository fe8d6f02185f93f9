/*
 * Tests the upload of a screenshot from end to end against a local backend and web server, with a
 * fake clipboard. The fixture writes the settings, builds the cloud from them, scripts the
 * backend's answer to the share request and places a picture in the screenshot folder. A call to
 * upload_screenshot then leaves traces that the tests compare: requests at the backend, progress
 * events, a record file beside the picture and a link on the clipboard. The refusal tests check
 * that those traces are absent.
 */
#include "app/commands/sharing_commands.h"

#include "app/system/system_services.h"
#include "cloud/sharing/upload_fixture.h"
#include "common/clock.h"
#include "common/json/json.h"
#include "platform/fake/fake_clipboard.h"
#include "screenshots/screenshot_dir.h"

#include "support/command_harness.h"
#include "support/file_text.h"
#include "support/png_bytes.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vantorix::app::commands {
namespace {

namespace fs = std::filesystem;
namespace json = common::json;
using test_support::CommandHarness;
using Answer = test_support::UploadFixture::FunctionAnswer;

class UploadScreenshotCommand : public test_support::UploadFixture {
 protected:
  // The order matters: settings.json has to be in place before make_cloud, and the cloud must
  // exist before it is moved into the harness. The "/" typed at the end must not double up:
  // share_url() joins the bare address and "/s/...", and the tests expect exactly that text.
  UploadScreenshotCommand() {
    // The web address as a person may type it, with a trailing "/".
    test_support::write_file_text(
        data_.path() / "settings.json",
        R"({"webUrl":")" + web_.url() + R"(/","convexUrl":")" + backend_.url() + R"(","organizations":false})");
    make_cloud();
    answer("screenshots:create",
           [](const json::Value&) { return Answer{R"({"shareToken":"5f3a9c0e1b2d4f6a8c7e9b01"})"}; });
    test_support::write_file_text(screenshot_, test_support::png_bytes(640, 480));
    // The cloud is moved out of the base fixture, so from here on the harness owns it and cloud_
    // must not be used as a live object.
    harness_.states().manage(std::move(*cloud_));
    harness_.states().manage(screenshots::ScreenshotDir{folder_.path()});
    // Only the clipboard is given; the other services stay null, so a command tested here must not
    // come to depend on them.
    harness_.states().manage(SystemServices{nullptr, nullptr, clipboard_, nullptr});
  }
  std::string upload(const std::string& arguments) {
    // The upload makes several requests to the local servers, hence the long limit of 30 seconds.
    return CommandHarness::marked_text(harness_.call("upload_screenshot", arguments, "main", std::chrono::seconds(30)));
  }
  std::string upload_path(const fs::path& path) {
    // to_compact writes the path as a quoted and escaped JSON string, so no quotes are put around
    // it here.
    return upload(R"({"path":)" + json::to_compact(path.string()) + "}");
  }
  // The record takes the picture's name with its ending replaced: Report.png gives
  // Report.share.json.
  fs::path sidecar() const { return folder_.path() / "Report.share.json"; }
  std::string share_url() const { return web_.url() + "/s/5f3a9c0e1b2d4f6a8c7e9b01"; }

  test_support::TemporaryFolder folder_;
  // Initialized from folder_, so it has to stay declared after it.
  fs::path screenshot_ = folder_.path() / "Report.png";
  std::shared_ptr<platform::fake::FakeClipboard> clipboard_ = std::make_shared<platform::fake::FakeClipboard>();
  CommandHarness harness_{sharing_commands()};
};

TEST_F(UploadScreenshotCommand, SharesTheScreenshotAndKeepsItsAddressBesideIt) {
  // Taken before the call so that the stored time can be held between two readings of the same
  // clock, without a fixed value.
  const auto before = common::now_unix_ms();
  EXPECT_EQ(upload(R"({"path":)" + json::to_compact(screenshot_.string()) + R"(,"width":640,"height":480})"),
            R"({"shareUrl":")" + share_url() + R"("})");
  const auto record = *json::parse(test_support::read_file_text(sidecar()));
  EXPECT_EQ(record.find("shareUrl")->as_string(), share_url());
  EXPECT_GE(*record.find("uploadedAt")->to_u64(), before);
  EXPECT_LE(*record.find("uploadedAt")->to_u64(), common::now_unix_ms());
  EXPECT_EQ(clipboard_->texts(), (std::vector<std::string>{share_url()}));

  // The upload is announced with the file's true size on disk, which depends on the PNG encoding
  // and is therefore measured and not written as a number.
  const auto begin = calls_to("multipartUploads:begin");
  ASSERT_EQ(begin.size(), 1u);
  EXPECT_EQ(json::to_compact(begin[0].args), R"({"contentType":"image/png","fileName":"Report.png","sizeBytes":)" +
                                                 std::to_string(fs::file_size(screenshot_)) + "}");
  const auto created = calls_to("screenshots:create");
  ASSERT_EQ(created.size(), 1u);
  // The share is made by a backend action. Its storageId is the one the upload produced, so the
  // upload has to finish first.
  EXPECT_EQ(created[0].kind, "action");
  EXPECT_EQ(json::to_compact(created[0].args),
            R"({"height":480,"shared":true,"storageId":"storage-1","title":"Report","width":640})");
  const std::string size = std::to_string(fs::file_size(screenshot_));
  // The whole file counts as sent in a single step, so one event is expected, with sentBytes equal
  // to totalBytes.
  EXPECT_EQ(progress_events(), (std::vector<std::string>{R"({"projectId":"screenshot","sentBytes":)" + size +
                                                         R"(,"stage":"screenshot","totalBytes":)" + size + "}"}));

}

TEST_F(UploadScreenshotCommand, SendsASizeOnlyWhenBothSidesAreKnown) {
  const std::string path = json::to_compact(screenshot_.string());
  // A null and a missing side count alike as unknown, and then the known side is dropped too:
  // width 1280 with height null sends neither. Zero is a known value, so 0 by 0 is sent.
  const std::pair<std::string, std::string> rows[] = {
      {R"(,"width":1280,"height":null)", R"({"shared":true,"storageId":"storage-1","title":"Report"})"},
      {R"(,"height":720)", R"({"shared":true,"storageId":"storage-1","title":"Report"})"},
      {R"(,"width":0,"height":0)", R"({"height":0,"shared":true,"storageId":"storage-1","title":"Report","width":0})"},
  };
  for (const auto& [size, sent] : rows) {
    // The backend collects requests across uploads. Without this the second row would find two
    // create calls and fail the count.
    backend_.forget_requests();
    EXPECT_EQ(upload(R"({"path":)" + path + size + "}"), R"({"shareUrl":")" + share_url() + R"("})") << size;
    const auto created = calls_to("screenshots:create");
    ASSERT_EQ(created.size(), 1u) << size;
    EXPECT_EQ(json::to_compact(created[0].args), sent) << size;
  }
}

TEST_F(UploadScreenshotCommand, TitlesTheScreenshotByItsNameWithoutTheLowerCasePngEndings) {
  // The ending is removed repeatedly, so Bug.png.png becomes Bug, but by case, so Shot.PNG keeps
  // its ending. The fileName sent at the start of the upload stays the full name in both rows.
  const std::pair<std::string, std::string> rows[] = {{"Bug.png.png", "Bug"}, {"Shot.PNG", "Shot.PNG"}};
  for (const auto& [name, title] : rows) {
    backend_.forget_requests();
    const fs::path file = folder_.path() / name;
    test_support::write_file_text(file, test_support::png_bytes(4, 4));
    EXPECT_EQ(upload_path(file), R"({"shareUrl":")" + share_url() + R"("})") << name;
    EXPECT_EQ(calls_to("multipartUploads:begin").at(0).args.find("fileName")->as_string(), name);
    EXPECT_EQ(calls_to("screenshots:create").at(0).args.find("title")->as_string(), title);
  }
}

TEST_F(UploadScreenshotCommand, SendsOnlyScreenshotsOfTheFolder) {
  const fs::path outside = data_.path() / "Elsewhere.png";
  test_support::write_file_text(outside, test_support::png_bytes(4, 4));
  // The second path begins inside the folder and leaves it through "..", so comparing the written
  // beginning of a path would not be enough. The folder itself is no screenshot either. A missing
  // file inside the folder gets its own message.
  const std::pair<fs::path, std::string> rows[] = {
      {outside, "!Not a Vantorix screenshot"},
      {folder_.path() / ".." / data_.path().filename() / outside.filename(), "!Not a Vantorix screenshot"},
      {folder_.path(), "!Not a Vantorix screenshot"},
      {folder_.path() / "Gone.png", "!That screenshot no longer exists"},
  };
  for (const auto& [path, reply] : rows) EXPECT_EQ(upload_path(path), reply) << path;
  // The refusals come before any network traffic, so not even the start of an upload is seen.
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_TRUE(web_.requests().empty());
}

TEST_F(UploadScreenshotCommand, WritesNothingWhenTheShareIsNotMade) {
  // An answer without a value carries an error, whose text reaches the caller unchanged.
  answer("screenshots:create", [](const json::Value&) { return Answer{std::nullopt, "Screenshot limit reached"}; });
  EXPECT_EQ(upload_path(screenshot_), "!Screenshot limit reached");
  // Replaces the answer set above. Here the backend reports success but gives no shareToken, so
  // there is no address to build and the command fails.
  answer("screenshots:create", [](const json::Value&) { return Answer{R"({"token":"x"})"}; });
  EXPECT_EQ(upload_path(screenshot_), "!missing field `shareToken`");
  // The record and the clipboard are written after the token has been read, so neither failure
  // leaves a trace.
  EXPECT_FALSE(fs::exists(sidecar()));
  EXPECT_TRUE(clipboard_->texts().empty());
}

TEST_F(UploadScreenshotCommand, AsksThePersonToSignInFirst) {
  // The session goes after the constructor has built the cloud, so the refusal shows that the
  // sign-in is looked up later than that.
  secrets_->remove("com.vantorix.desktop.session", session_account());
  EXPECT_EQ(upload_path(screenshot_), "!Sign in to Vantorix first");
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_FALSE(fs::exists(sidecar()));
}

TEST_F(UploadScreenshotCommand, AClipboardThatRefusesTheLinkTakesNothingAway) {
  // By the time of the copy the share exists and its record is kept, so a failing clipboard does
  // not turn the reply into an error. The caller still gets the address.
  clipboard_->fail_next("the desktop did not answer");
  EXPECT_EQ(upload_path(screenshot_), R"({"shareUrl":")" + share_url() + R"("})");
  EXPECT_TRUE(fs::exists(sidecar()));
}

}  // namespace
}  // namespace vantorix::app::commands
