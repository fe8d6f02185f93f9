// The self-updater against a stand-in download server on 127.0.0.1 (HTTPS with the test's own
// authority), with archives signed by the test's own key: the manifest, the download and its
// signature, the install over an executable, and the restart into it.
#include "platform/linux/curl_updater.h"
#include "platform/linux/running_executable.h"

#include "support/file_text.h"
#include "support/https_stand_in.h"
#include "support/minisign_signer.h"
#include "support/release_archive.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace vantorix::platform::linux {
namespace {

namespace fs = std::filesystem;
using test_support::HttpsStandIn;

std::string text_of(const std::vector<std::byte>& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// Gives each test its own folder, server, signer and an executable holding "old program", with
// release 0.2.0 already offered. Tests change the offer through offer() and then run download(),
// which returns either the archive's bytes or a sentence naming the stage that failed.
class CurlUpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // How the application trusts the authority of a machine's own (and this test's) server.
    ::setenv("SSL_CERT_FILE", certificates_.ca_file.c_str(), 1);
    fs::create_directories(executable_.parent_path());
    test_support::write_file_text(executable_, "old program");
    offer("0.2.0", archive_, signed_for("0.2.0"));
  }

  // The signature the release tooling makes for the archive of `version`.
  std::string signed_for(const std::string& version, const test_support::MinisignSigner& signer) const {
    // The signature covers archive_ even when offer() later serves other bytes, which is how the
    // tampered row gets a genuine signature that no longer fits.
    return signer.sign_base64(archive_, true, test_support::MinisignSigner::release_comment(version));
  }
  std::string signed_for(const std::string& version) const { return signed_for(version, signer_); }
  void TearDown() override { ::unsetenv("SSL_CERT_FILE"); }

  // The manifest offers `version` with the archive and the signature given.
  void offer(const std::string& version, const std::vector<std::byte>& archive, const std::string& signature,
             HttpsStandIn::Answer archive_answer = {}) {
    // The JSON is pasted together without escaping, so version and signature must hold no quote or
    // backslash; base64 text and plain version numbers hold neither.
    server_.answer("/desktop/latest.json",
                   {200, R"({"version":")" + version + R"(","notes":"Fixes","pub_date":"2026-12-01","platforms":{)" +
                             R"("linux-x86_64":{"url":")" + server_.url("/vantorix.tar.gz") + R"(","signature":")" +
                             signature + R"("}}})", true, std::nullopt});
    // The body is always replaced by the archive, so callers leave it empty and choose only the
    // status, whether a length is sent and where the answer is cut.
    archive_answer.body = text_of(archive);
    server_.answer("/vantorix.tar.gz", archive_answer);
  }

  // Makes a new updater on each call, running as version 0.1.1, which decides what counts as
  // newer. An empty address selects the test server's manifest.
  std::unique_ptr<Updater> updater(std::string manifest_url = {}) {
    auto made = CurlUpdater::create({manifest_url.empty() ? server_.url("/desktop/latest.json") : manifest_url,
                                     signer_.public_key_base64(), "0.1.1", std::chrono::seconds(30), executable_});
    EXPECT_TRUE(made) << made.error().display();
    return std::move(*made);
  }

  // The check's update, downloaded: its bytes, or the failure's sentence.
  std::string download() {
    // Check and download use two separate updaters, so the second can rely on nothing the first
    // one remembered, only on the update passed to it.
    auto update = updater()->check();
    if (!update) return "check: " + update.error().display();
    if (!*update) return "check: nothing newer";
    auto bytes = updater()->download(**update, [](std::size_t, std::optional<std::uint64_t>) {});
    return bytes ? text_of(*bytes) : "download: " + bytes.error().display();
  }

  // The order of these members matters: the certificates and the executable's path are made from
  // the folder, the server needs the certificates, and the archive packs program_. Destruction
  // runs backwards, so the folder goes last.
  test_support::TemporaryFolder folder_;
  test_support::TestCertificates certificates_ = test_support::make_test_certificates(folder_.path());
  HttpsStandIn server_{certificates_};
  test_support::MinisignSigner signer_;
  fs::path executable_ = folder_.path() / "opt" / "vantorix";
  // A shell script that writes its arguments, one a line, into a file named after itself with
  // .started added. The restart test reads that file to see what really ran.
  std::string program_ = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.started\"\n";
  std::vector<std::byte> archive_ = test_support::gzip_tar({{"vantorix", program_}});
};

TEST_F(CurlUpdaterTest, ChecksDownloadsAndInstallsASignedRelease) {
  auto found = updater()->check();
  ASSERT_TRUE(found) << found.error().display();
  ASSERT_TRUE(*found);
  EXPECT_EQ((*found)->version, "0.2.0");
  EXPECT_EQ((*found)->notes, "Fixes");

  std::uint64_t received = 0;
  std::optional<std::uint64_t> total;
  auto bytes = updater()->download(**found, [&](std::size_t chunk, std::optional<std::uint64_t> length) {
    received += chunk;
    total = length;
  });
  ASSERT_TRUE(bytes) << bytes.error().display();
  EXPECT_EQ(*bytes, archive_);
  EXPECT_EQ(received, archive_.size());
  EXPECT_EQ(total, archive_.size());

  ASSERT_TRUE(updater()->install(**found, *bytes));
  EXPECT_EQ(test_support::read_file_text(executable_), program_);
  EXPECT_EQ(fs::status(executable_).permissions() & fs::perms::all, fs::perms(0755));
  // Only the executable was written: no temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(executable_.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(CurlUpdaterTest, ADownloadWithoutALengthStillArrivesWhole) {
  offer("0.2.0", archive_, signed_for("0.2.0"), {200, {}, false, std::nullopt});
  EXPECT_EQ(download(), text_of(archive_));
}

TEST_F(CurlUpdaterTest, RefusesReleasesThatDoNotVerify) {
  test_support::MinisignSigner other;
  auto tampered = archive_;
  // One flipped bit keeps the archive's length, so the size cannot give the change away and the
  // signature has to.
  tampered[tampered.size() / 2] ^= std::byte{1};
  const struct {
    const char* name;
    std::vector<std::byte> archive;
    std::string signature;
    HttpsStandIn::Answer answer;
    std::string failure;
  } rows[] = {
      {"a tampered archive", tampered, signed_for("0.2.0"), {}, "download: The signature does not match the update"},
      {"another key", archive_, signed_for("0.2.0", other), {}, "download: The update was signed with another key"},
      {"no signature", archive_, "", {}, "download: The signature is not a minisign signature"},
      {"a missing archive", archive_, signed_for("0.2.0"), {404, {}, true, std::nullopt},
       "download: Download request failed with status: 404"},
  };
  for (const auto& row : rows) {
    offer("0.2.0", row.archive, row.signature, row.answer);
    EXPECT_EQ(download(), row.failure) << row.name;
  }
  // The answer announces the full length but stops halfway. Only the start of the sentence is
  // compared, since the rest depends on the wording of the network error.
  offer("0.2.0", archive_, signed_for("0.2.0"), {200, {}, true, archive_.size() / 2});
  EXPECT_TRUE(download().starts_with("download: Network error: ")) << "a cut download";
  EXPECT_EQ(test_support::read_file_text(executable_), "old program");
}

TEST_F(CurlUpdaterTest, OnlyASignatureForTheOfferedVersionLetsTheArchiveIn) {
  // Signs the same archive with the expected key, so these signatures differ only in their comment
  // and a refusal can come only from the version named there.
  const auto signed_with = [&](const std::string& comment) { return signer_.sign_base64(archive_, true, comment); };
  const struct {
    const char* name;
    std::string offered;
    std::string signature;
    std::string outcome;
  } rows[] = {
      {"the offered version's archive", "0.2.0", signed_for("0.2.0"), text_of(archive_)},
      {"the offered version by name", "0.2.0", signed_with("timestamp:1\tversion:0.2.0\thashed"), text_of(archive_)},
      {"an older release offered as newer", "99.0.0", signed_for("0.1.0"), "download: The signature is for another version"},
      {"a release of no version", "0.2.0", signed_with("timestamp:1765000000\tfile:vantorix.tar.gz"),
       "download: The signature is for another version"},
      {"a version that only begins the same", "0.2.0", signed_with("version:0.2.0.1"),
       "download: The signature is for another version"},
      {"an empty comment", "0.2.0", signed_with(""), "download: The signature is for another version"},
      {"a downgrade", "0.1.0", signed_for("0.1.0"), "check: nothing newer"},
      {"the running version", "0.1.1", signed_for("0.1.1"), "check: nothing newer"},
  };
  for (const auto& row : rows) {
    offer(row.offered, archive_, row.signature);
    EXPECT_EQ(download(), row.outcome) << row.name;
  }
  EXPECT_EQ(test_support::read_file_text(executable_), "old program");
}

TEST_F(CurlUpdaterTest, RefusesManifestsItCannotUse) {
  server_.answer("/desktop/latest.json", {404, "gone", true, std::nullopt});
  EXPECT_EQ(download(), "check: Manifest request failed with status: 404");
  server_.answer("/desktop/latest.json", {200, "<html>", true, std::nullopt});
  EXPECT_TRUE(download().starts_with("check: the release manifest is not JSON")) << download();
  offer("0.1.1", archive_, signed_for("0.1.1"));
  EXPECT_EQ(download(), "check: nothing newer");
  // An address that is not https is never asked.
  auto plain = updater("http://127.0.0.1:" + std::to_string(server_.port()) + "/desktop/latest.json")->check();
  ASSERT_FALSE(plain);
  EXPECT_TRUE(plain.error().display().starts_with("Network error: ")) << plain.error().display();
  EXPECT_EQ(server_.requests("/vantorix.tar.gz"), 0);
}

TEST_F(CurlUpdaterTest, AnExecutableInAFolderThatCannotBeWrittenIsNotReplaced) {
  // The probe before an install at exit, and the install itself, both refuse.
  const fs::path system_install = ::geteuid() == 0 ? fs::path("/proc/vantorix") : folder_.path() / "system" / "vantorix";
  // Root passes the permission checks on ordinary folders, so under root the test uses a path in
  // /proc, where no file can be created. Other users get a real folder with mode 0555, closed only
  // after the old program is written into it.
  if (::geteuid() != 0) {
    fs::create_directories(system_install.parent_path());
    test_support::write_file_text(system_install, "old program");
    fs::permissions(system_install.parent_path(), fs::perms(0555));
  }
  EXPECT_FALSE(can_replace_executable(system_install));
  EXPECT_TRUE(can_replace_executable(executable_));
  auto made = CurlUpdater::create({server_.url("/desktop/latest.json"), signer_.public_key_base64(), "0.1.1",
                                   std::chrono::seconds(30), system_install});
  ASSERT_TRUE(made);
  auto installed = (*made)->install(*(*made)->check().value(), archive_);
  ASSERT_FALSE(installed);
  EXPECT_TRUE(installed.error().display().starts_with("Vantorix cannot write to its folder " +
                                                      system_install.parent_path().string()))
      << installed.error().display();
  // Removing a file needs write permission on its folder, so it is given back before the temporary
  // folder is cleaned up.
  if (::geteuid() != 0) fs::permissions(system_install.parent_path(), fs::perms(0755));
}

TEST_F(CurlUpdaterTest, AKillDuringTheInstallLeavesTheOldOrTheNewFileWhole) {
  // Unpacked, this is 48 × 1,048,576 = 50,331,648 bytes, which keeps the temporary file on disk
  // long enough for the parent to see it.
  const std::string large(48 << 20, 'n');
  const auto archive = test_support::gzip_tar({{"vantorix", large}});
  const std::string old_program = test_support::read_file_text(executable_);
  for (int attempt = 0; attempt < 3; ++attempt) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      auto made = CurlUpdater::create({"https://127.0.0.1/", signer_.public_key_base64(), "0.1.1", std::chrono::seconds(30), executable_});
      // Installs over and over until the kill, so a new write follows if the parent misses one.
      // The loop has no exit, so the child never returns into the test.
      for (;;) (void)(*made)->install({}, archive);
    }
    // Kill it while a temporary file is being written beside the executable.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool writing = false;
    // The deadline keeps the parent from looping forever if no temporary file appears; the child
    // is killed and waited for in that case too.
    while (!writing && std::chrono::steady_clock::now() < deadline) {
      for (const auto& entry : fs::directory_iterator(executable_.parent_path())) {
        writing = writing || entry.path().filename().string().find(".tmp-write-") != std::string::npos;
      }
      if (!writing) std::this_thread::yield();
    }
    ::kill(child, SIGKILL);
    // Waiting until the child is gone makes sure that it can no longer change the executable while
    // it is read below.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(writing);
    const std::string now = test_support::read_file_text(executable_);
    EXPECT_TRUE(now == old_program || now == large) << "a file of " << now.size() << " bytes";
  }
}

TEST_F(CurlUpdaterTest, TheRestartRunsTheInstalledProgramWithTheSameArguments) {
  auto update = updater()->check();
  ASSERT_TRUE(update && *update);
  ASSERT_TRUE(updater()->install(**update, archive_));
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // A successful start replaces the child's program and does not return. Only a failure reaches
    // the next lines, where status 3 sets it apart from the script's own 0, and _exit leaves
    // without running the exit handlers copied from the parent.
    const common::AppError failed = run_in_place_of_process(executable_, {"vantorix", "--headless", "--host-log", "/x"});
    std::fprintf(stderr, "%s\n", failed.display().c_str());
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The name "vantorix" is missing because "$@" begins after it. For a script the kernel passes
  // its path as $0, so the file appears beside the executable.
  EXPECT_EQ(test_support::read_file_text(executable_.string() + ".started"), "--headless\n--host-log\n/x\n");
}

}  // namespace
}  // namespace vantorix::platform::linux
