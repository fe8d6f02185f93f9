// A guide document saved while the process is killed: whatever moment the kill lands on, the
// draft holds the old document or the new one whole, and its revision is never ahead of it.
#include "common/json/json.h"
#include "sop/file/capture_file.h"
#include "support/application_process.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <string_view>

namespace vantorix::sop {
namespace {

namespace fs = std::filesystem;
namespace json = common::json;
using namespace std::chrono_literals;

constexpr std::string_view kId = "0f8fad5b-d9cb-469f-a165-70867728950e";

// Which moment of the save the kill waits for.
enum class KillAt { DocumentBeingWritten, RevisionBeingWritten, Answered };

bool has_temporary_of(const fs::path& folder, std::string_view target) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().starts_with(std::string(target) + ".tmp-write-")) return true;
  }
  return false;
}

std::uint64_t document_number(const std::string& text) {
  auto document = json::parse(text);
  if (!document || !document->is_object() || document->find("n") == nullptr) return UINT64_MAX;
  return document->find("n")->to_u64().value_or(UINT64_MAX);
}

// The number in `revision.json`, 0 without one.
std::uint64_t stored_revision(const fs::path& folder) {
  auto revision = json::parse(test_support::read_file_text(folder / "revision.json"));
  if (!revision || !revision->is_object() || revision->find("revision") == nullptr) return 0;
  return revision->find("revision")->to_u64().value_or(0);
}

TEST(DraftSaveCrash, AKilledSaveLeavesTheOldDocumentOrTheNewAndNoRevisionAhead) {
  test_support::TemporaryFolder root;
  const fs::path folder = root.path() / "home" / "Vantorix" / "sops" / kId;
  SopCaptureFile capture;
  capture.id = kId;
  ASSERT_TRUE(write_sop_capture(folder, capture));

  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto kill_at = static_cast<KillAt>(round % 3);
    test_support::ApplicationProcess application(root.path(), "round" + std::to_string(round));
    ASSERT_TRUE(application.start());
    const auto address = application.next_line();
    ASSERT_TRUE(address) << application.standard_error();
    const auto ready = test_support::host_ready(application.host_log());
    ASSERT_TRUE(ready);
    // The start-up clears what the last kill left half written, so a temporary seen below is this save's.
    EXPECT_FALSE(has_temporary_of(folder, "sop.json") || has_temporary_of(folder, "revision.json"));

    const std::string before = test_support::read_file_text(folder / "sop.json");
    const std::uint64_t revision_before = stored_revision(folder);
    const std::string document = R"({"blocks":[],"n":)" + std::to_string(revision_before + 1) + R"(,"pad":")" +
                                 std::string(4 << 20, static_cast<char>('a' + round)) + R"("})";
    auto saved = std::async(std::launch::async, [&] {
      return test_support::post_json(ready->port, "/ipc/save_sop_document", "X-Vantorix-Token",
                                     test_support::window_token(*address),
                                     R"({"id":")" + std::string(kId) + R"(","document":)" + document + "}");
    });
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (kill_at == KillAt::DocumentBeingWritten && has_temporary_of(folder, "sop.json")) break;
      if (kill_at == KillAt::RevisionBeingWritten && has_temporary_of(folder, "revision.json")) break;
      // A save quicker than the watch is killed once it has answered.
      if (saved.wait_for(0s) == std::future_status::ready) break;
    }
    ASSERT_TRUE(application.signal(SIGKILL));
    saved.wait();
    application.wait_for_exit();

    const std::string after = test_support::read_file_text(folder / "sop.json");
    const bool is_new = json::parse(after).has_value() && *json::parse(after) == *json::parse(document);
    EXPECT_TRUE(after == before || is_new) << "sop.json holds " << after.size() << " bytes of neither";
    const std::uint64_t revision_after = stored_revision(folder);
    const std::uint64_t number = after.empty() ? 0 : document_number(after);
    EXPECT_LE(revision_after, number) << "the revision is ahead of the document";
    EXPECT_LE(number, revision_after + 1);
  }
}

}  // namespace
}  // namespace vantorix::sop
