#include "library/import/cloud_media_download.h"

#include "platform/linux/curl_http_client.h"
#include "support/cloud_stand_in.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using test_support::CloudStandIn;

TEST(CloudMediaExtension, FollowsTheContentTypeElseTheCallersDefault) {
  struct Row {
    std::optional<std::string> content_type;
    std::string expected;
  };
  // Case, outer spaces and parameters are ignored, but the type itself must match whole:
  // video/mp4x gets the default. An absent type and an empty one are treated alike.
  const Row rows[] = {
      {"video/mp4", "mp4"},
      {"Video/WebM; codecs=vp9", "webm"},
      {" video/quicktime ", "mov"},
      {"audio/webm", "webm"},
      {"audio/x-m4a", "m4a"},
      {"audio/aac", "m4a"},
      {"audio/opus", "ogg"},
      {"image/jpeg", "jpg"},
      {"image/webp", "webp"},
      {"audio/x-wav", "dflt"},
      {"", "dflt"},
      {std::nullopt, "dflt"},
      {"video/mp4x", "dflt"},
      {"text/html;charset=utf-8", "dflt"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(extension_for_content_type(row.content_type, "dflt"), row.expected) << row.content_type.value_or("none");
  }
}

class CloudMediaDownload : public ::testing::Test {
 protected:
  // Serves `body` for GET, and the content type alone for HEAD.
  void serve(CloudStandIn::Answer answer) {
    // The answer is captured by value because the handler runs after serve has returned.
    store_.handle([answer](const CloudStandIn::Request& request) {
      if (request.method == "HEAD") return CloudStandIn::Answer{answer.status, "", answer.content_type};
      return answer;
    });
  }
  // The label goes into the address, the progress events and the error sentences, while the name
  // is that of the finished file.
  common::Result<void> download(const std::string& label = "screen", const std::string& name = "screen.mp4") {
    const CloudFileDownload request{"project-1", store_.url() + "/media/" + label, label, folder_.path(), name};
    return download_cloud_file(*http_, request,
                               [this](const ImportProgress& progress) { events_.push_back(progress); });
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path())) names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before comparison.
    std::ranges::sort(names);
    return names;
  }

  CloudStandIn store_;
  test_support::TemporaryFolder folder_;
  std::unique_ptr<platform::linux::CurlHttpClient> http_ = *platform::linux::CurlHttpClient::create("VantorixTest/1");
  // Collects across downloads, so a test that downloads twice clears it in between.
  std::vector<ImportProgress> events_;
};

TEST_F(CloudMediaDownload, ProbesTheContentTypeWithoutFailing) {
  serve({200, "", "Video/WebM; codecs=vp9"});
  EXPECT_EQ(probe_content_type(*http_, store_.url() + "/media/screen"), "Video/WebM; codecs=vp9");
  EXPECT_EQ(store_.requests().at(0).method, "HEAD");
  EXPECT_EQ(store_.requests().at(0).header("authorization"), "");
  serve({200, "", ""});
  EXPECT_EQ(probe_content_type(*http_, store_.url() + "/media/screen"), std::nullopt);
  // The type sent with an error answer is not used.
  serve({404, "", "video/mp4"});
  EXPECT_EQ(probe_content_type(*http_, store_.url() + "/media/screen"), std::nullopt);
  // A failed connection also gives no type instead of an error.
  EXPECT_EQ(probe_content_type(*http_, "http://127.0.0.1:1/nothing"), std::nullopt);
}

TEST_F(CloudMediaDownload, ReportsEveryTwoMebibytesAndOnceAtTheDeclaredLength) {
  // Two steps of 2,097,152 bytes fit in 5,000,000, and the remaining 805,696 bytes are too few for
  // a third. The third event therefore comes from reaching the declared length.
  const std::string body(5000000, 'm');
  serve({200, body, "video/mp4"});
  ASSERT_TRUE(download());
  EXPECT_EQ(files(), std::vector<std::string>{"screen.mp4"});
  EXPECT_EQ(test_support::read_file_text(folder_.path() / "screen.mp4"), body);
  ASSERT_EQ(events_.size(), 3u);
  // An event is sent with the data that crosses a step, so the exact count depends on how the data
  // arrives and just its bounds are checked. The next step is counted from the last reported
  // amount.
  EXPECT_GE(events_[0].received_bytes, kDownloadProgressStepBytes);
  EXPECT_LT(events_[0].received_bytes, 2 * kDownloadProgressStepBytes);
  EXPECT_GE(events_[1].received_bytes, events_[0].received_bytes + kDownloadProgressStepBytes);
  EXPECT_EQ(events_[2].received_bytes, 5000000u);
  for (const ImportProgress& event : events_) {
    EXPECT_EQ(event.project_id, "project-1");
    EXPECT_EQ(event.stage, "downloading");
    EXPECT_EQ(event.file, "screen");
    EXPECT_EQ(event.total_bytes, 5000000u);
    EXPECT_EQ(event.message, std::nullopt);
  }
}

TEST_F(CloudMediaDownload, WithoutADeclaredLengthReportsOnlyEachTwoMebibytes) {
  // The last argument leaves out the declared length. Three mebibytes cross one step, and without
  // a total there is no closing event; total_bytes is then 0.
  serve({200, std::string(3 * 1024 * 1024, 'm'), "video/mp4", {}, {}, true});
  ASSERT_TRUE(download());
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].total_bytes, 0u);

  events_.clear();
  serve({200, "small file", "video/mp4", {}, {}, true});
  ASSERT_TRUE(download());
  EXPECT_TRUE(events_.empty());
  // The second download also replaced the larger file of the same name.
  EXPECT_EQ(test_support::read_file_text(folder_.path() / "screen.mp4"), "small file");
}

TEST_F(CloudMediaDownload, ReplacesAPartialFileOfAnEarlierAttempt) {
  // The leftover is longer than the new body, so appending to it or writing over its start would
  // leave old text behind.
  test_support::write_file_text(folder_.path() / "thumbnail.jpg.part", "an older and longer attempt");
  serve({200, "jpeg", "image/jpeg"});
  ASSERT_TRUE(download("thumbnail", "thumbnail.jpg"));
  EXPECT_EQ(files(), std::vector<std::string>{"thumbnail.jpg"});
  EXPECT_EQ(test_support::read_file_text(folder_.path() / "thumbnail.jpg"), "jpeg");
}

TEST_F(CloudMediaDownload, FailuresLeaveWhatTheirRuleSays) {
  struct Row {
    std::string label;
    CloudStandIn::Answer answer;
    std::string sentence;  // a prefix for network errors
    std::vector<std::string> left;
  };
  CloudStandIn::Answer cut{200, std::string(100000, 'x'), "video/mp4"};
  cut.cut_after_bytes = 4096;
  // Empty and refused downloads leave no file, while a broken connection keeps the partial file
  // with what had arrived.
  const std::vector<Row> rows = {
      {"screen", {200, "", "video/mp4"}, "The screen download was empty", {}},
      {"camera", {403, "denied", "text/plain"}, "Vantorix storage refused the camera download (403 Forbidden)", {}},
      {"audio", {404, "", "text/plain"}, "Vantorix storage refused the audio download (404 Not Found)", {}},
      {"screen", cut, "Network error: ", {"screen.mp4.part"}},
  };
  for (const Row& row : rows) {
    // Clears what the previous row left, so the listing shows this row's files alone.
    for (const auto& entry : fs::directory_iterator(folder_.path())) fs::remove(entry.path());
    serve(row.answer);
    auto downloaded = download(row.label, "screen.mp4");
    ASSERT_FALSE(downloaded) << row.label;
    EXPECT_TRUE(downloaded.error().display().starts_with(row.sentence)) << downloaded.error().display();
    EXPECT_EQ(files(), row.left) << row.sentence;
  }
  // This relies on the cut download being the last row, since the loop empties the folder before
  // each one.
  EXPECT_EQ(test_support::read_file_text(folder_.path() / "screen.mp4.part"), std::string(4096, 'x'));
}

}  // namespace
}  // namespace vantorix::library
