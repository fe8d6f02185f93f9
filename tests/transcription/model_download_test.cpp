// Speech-model downloads from a stand-in model server on 127.0.0.1: progress, verification,
// refusals, broken and oversized bodies, cancelling, and what stays on disk after each.
#include "transcription/model_download.h"

#include "platform/linux/curl_http_downloads.h"
#include "support/file_text.h"
#include "support/https_stand_in.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

namespace vantorix::transcription {
namespace {

namespace fs = std::filesystem;
using test_support::HttpsStandIn;

// At 8 MiB this is two of the 4 MiB progress steps, so a full download reports at most twice and
// the first report falls at about one half. The fraction bounds in the tests below are worked out
// from this size.
constexpr std::size_t kBodyBytes = 8388608;

// Each test gets its own folder, server and cancel flag. The order of the members matters: the
// certificates are written into folder_, server_ is built from the certificates, and models_ is a
// path under folder_, so folder_ must come first.
class ModelDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("SSL_CERT_FILE", certificates_.ca_file.c_str(), 1); }
  // The environment belongs to the whole process, and the path points into a folder that goes away
  // with the fixture, so it must not stay set for later tests.
  void TearDown() override { ::unsetenv("SSL_CERT_FILE"); }

  // A catalogue row for `body` with the digest computed here.
  WhisperModel row_for(const std::string& body) {
    const auto file = folder_.path() / "expected.bin";
    test_support::write_file_text(file, body);
    // The digest is kept in a member so that it outlives this call while the returned row is in
    // use. Each call overwrites it.
    digest_ = *sha256_file_hex(file);
    fs::remove(file);
    return WhisperModel{"base", "Fast", "", "ggml-test.bin", digest_, body.size()};
  }

  common::Result<fs::path> download(const WhisperModel& model) {
    // The server's base address takes the place of the public one, and the row's file name is
    // requested below it, which is why the tests answer at "/ggml-test.bin".
    ModelDownload request{model, models_, server_.url(""), &cancel_, [this](double fraction) {
                            fractions_.push_back(fraction);
                            // Raising the flag from inside the progress callback makes the cancel
                            // land in the middle of the body without any timing in the test.
                            if (cancel_after_first_) cancel_ = true;
                          }};
    return download_whisper_model(http_, request);
  }

  test_support::TemporaryFolder folder_;
  test_support::TestCertificates certificates_ = test_support::make_test_certificates(folder_.path());
  HttpsStandIn server_{certificates_};
  platform::linux::CurlHttpDownloads http_;
  fs::path models_ = folder_.path() / "data" / "models";
  std::atomic<bool> cancel_ = false;
  bool cancel_after_first_ = false;
  std::vector<double> fractions_;
  std::string digest_;
  std::string body_ = std::string(kBodyBytes, 'm');
};

TEST_F(ModelDownloadTest, DownloadsVerifiesAndMovesTheModelIntoPlace) {
  // One odd byte among equal ones lets the comparison below notice content that has the right
  // length but has shifted.
  body_[12345] = 'x';
  const auto model = row_for(body_);
  // The answer holds the status, the body, whether its length is stated, and an optional count of
  // bytes after which the transfer breaks off.
  server_.answer("/ggml-test.bin", {200, body_, true, std::nullopt});
  auto path = download(model);
  ASSERT_TRUE(path) << path.error().display();
  EXPECT_EQ(*path, models_ / "ggml-test.bin");
  EXPECT_EQ(test_support::read_file_text(*path), body_);
  EXPECT_FALSE(fs::exists(models_ / "ggml-test.bin.part"));
  // One event once 4 MiB more arrived than at the last; the pieces are the client's own sizes.
  ASSERT_FALSE(fractions_.empty());
  // The first event comes once 4 of the 8 MiB are in, so at 0.5 or slightly more. The upper bound
  // of 0.51 leaves about 80 KiB for the piece that crosses the step.
  EXPECT_LE(fractions_.size(), 2u);
  EXPECT_GE(fractions_[0], 0.5);
  EXPECT_LT(fractions_[0], 0.51);
}

TEST_F(ModelDownloadTest, MeasuresAgainstTheCatalogueSizeWithoutAStatedLength) {
  auto model = row_for(body_);
  // With 16 MiB as the divisor, the first event at 4 MiB gives 0.25. The digest in the row still
  // matches the body, so the wrong size alone has to make the download fail.
  model.size_bytes = kBodyBytes * 2;  // the server sends less than the catalogue says
  server_.answer("/ggml-test.bin", {200, body_, false, std::nullopt});
  auto path = download(model);
  ASSERT_FALSE(path);
  ASSERT_FALSE(fractions_.empty());
  EXPECT_GE(fractions_[0], 0.25) << "measured against the catalogue's 16 MiB";
  EXPECT_LT(fractions_[0], 0.26);
  EXPECT_EQ(path.error().display(), "The downloaded model was damaged or incomplete. Retry to download it again.");
  EXPECT_FALSE(fs::exists(models_ / "ggml-test.bin.part"));
}

TEST_F(ModelDownloadTest, RefusesDamagedShortAndOversizedBodies) {
  struct Case {
    std::string name;
    std::string body;
  };
  const auto model = row_for(body_);
  std::string off_by_one = body_;
  // The length stays right, so the digest alone can tell this body apart. Changing the last byte
  // also shows that the digest covers the body to its end.
  off_by_one[kBodyBytes - 1] = 'n';
  const std::vector<Case> cases = {
      {"a digest off by one character", off_by_one},
      {"a short body", std::string(3 * 1048576, 'm')},
      {"a body past the catalogue size", body_ + std::string(1048576, 'm')},
  };
  for (const auto& c : cases) {
    // No length is stated, so the short and the oversized body cannot be refused from the headers.
    server_.answer("/ggml-test.bin", {200, c.body, false, std::nullopt});
    auto path = download(model);
    ASSERT_FALSE(path) << c.name;
    EXPECT_EQ(path.error().display(), "The downloaded model was damaged or incomplete. Retry to download it again.")
        << c.name;
    // All cases share one models folder, so a file left behind by one case would also show up in
    // the next.
    EXPECT_FALSE(fs::exists(models_ / "ggml-test.bin")) << c.name;
    EXPECT_FALSE(fs::exists(models_ / "ggml-test.bin.part")) << c.name;
  }
}

TEST_F(ModelDownloadTest, ARefusalWritesNothing) {
  // The server was given no answer for this path, hence the 404.
  auto path = download(row_for(body_));
  ASSERT_FALSE(path);
  EXPECT_EQ(path.error().display(), "The model download was refused (404 Not Found)");
  EXPECT_FALSE(fs::exists(models_ / "ggml-test.bin.part"));
}

TEST_F(ModelDownloadTest, CancellingDuringTheBodyRemovesThePart) {
  server_.answer("/ggml-test.bin", {200, body_, true, std::nullopt});
  // The first event comes at about 4 MiB, so roughly half of the body is still to come when the
  // flag goes up.
  cancel_after_first_ = true;
  auto path = download(row_for(body_));
  ASSERT_FALSE(path);
  // The bare word matters, because describe_transcription_error recognises it and turns it into
  // "Transcription was stopped."
  EXPECT_EQ(path.error().display(), "cancelled");
  EXPECT_FALSE(fs::exists(models_ / "ggml-test.bin.part"));
}

TEST_F(ModelDownloadTest, ABrokenTransferIsANetworkErrorAndTheNextAttemptStartsOver) {
  // The server states 8 MiB and stops after 5. That is a failed transfer, unlike the short body
  // without a stated length above, which counts as a damaged model.
  server_.answer("/ggml-test.bin", {200, body_, true, std::size_t{5 * 1048576}});
  auto broken = download(row_for(body_));
  ASSERT_FALSE(broken);
  EXPECT_TRUE(broken.error().display().starts_with("Network error: ")) << broken.error().display();
  EXPECT_TRUE(fs::exists(models_ / "ggml-test.bin.part")) << "kept until the next attempt";

  server_.answer("/ggml-test.bin", {200, body_, true, std::nullopt});
  ASSERT_TRUE(download(row_for(body_)));
  // Appending to the kept part would give 5 + 8 = 13 MiB instead of 8.
  EXPECT_EQ(fs::file_size(models_ / "ggml-test.bin"), kBodyBytes) << "the old part was truncated first";
}

TEST(SpeechModelsUrl, AcceptsHttpsAndOnlyThisMachineOverPlainHttp) {
  const std::string fallback(kDefaultSpeechModelsUrl);
  EXPECT_EQ(speech_models_url(std::nullopt), fallback);
  // The trailing slash is dropped, so a file name can be joined on with a single slash.
  EXPECT_EQ(speech_models_url("https://models.example/whisper/"), "https://models.example/whisper");
  EXPECT_EQ(speech_models_url("http://127.0.0.1:8123"), "http://127.0.0.1:8123");
  EXPECT_EQ(speech_models_url("http://models.example"), fallback);
  // Plain HTTP is accepted for the literal loopback address, not for the name localhost. The next
  // line shows that the loopback address does not excuse another scheme.
  EXPECT_EQ(speech_models_url("http://localhost:8123"), fallback);
  EXPECT_EQ(speech_models_url("ftp://127.0.0.1"), fallback);
  EXPECT_EQ(speech_models_url("not an address"), fallback);
}

TEST(Sha256FileHex, DigestsAFileAndNamesAMissingOne) {
  test_support::TemporaryFolder folder;
  test_support::write_file_text(folder.path() / "abc", "abc");
  EXPECT_EQ(*sha256_file_hex(folder.path() / "abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  auto missing = sha256_file_hex(folder.path() / "missing");
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().display().starts_with("File error: "));
}

}  // namespace
}  // namespace vantorix::transcription
