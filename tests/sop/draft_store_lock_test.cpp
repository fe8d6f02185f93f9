#include "sop/store/draft_store.h"

#include "common/json/json.h"
#include "sop/file/capture_file.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace vantorix::sop {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kId = "0f8fad5b-d9cb-469f-a165-70867728950e";

// A save that died holding the store lock may have left its sequence half done; until the
// lock is sound again no save passes, and nothing of the refused one is written.
TEST(SopStoreLock, APoisonedLockRefusesEverySaveAndWritesNothing) {
  test_support::TemporaryFolder sops;
  SopCaptureFile capture;
  capture.id = kId;
  ASSERT_TRUE(write_sop_capture(sops.path() / kId, capture));
  SopStoreLock lock;
  try {
    auto held = lock.lock();
    throw std::runtime_error("a save failed half-way");
  } catch (const std::runtime_error&) {
  }
  const auto document = *common::json::parse(R"({"blocks":[]})");
  auto refused = save_sop_document(sops.path(), lock, {.id = kId, .document = document, .base_revision = std::nullopt});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display(), "SOPs are busy. Try again.");
  EXPECT_FALSE(fs::exists(sops.path() / kId / "sop.json"));
  EXPECT_FALSE(fs::exists(sops.path() / kId / "revision.json"));

  // Checks that need no lock still come first.
  auto invalid =
      save_sop_document(sops.path(), lock, {.id = "nope", .document = document, .base_revision = std::nullopt});
  EXPECT_EQ(invalid.error().display(), "Not a Vantorix SOP");
  lock.clear_poison();
  auto saved = save_sop_document(sops.path(), lock, {.id = kId, .document = document, .base_revision = std::nullopt});
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, 1u);
}

}  // namespace
}  // namespace vantorix::sop
