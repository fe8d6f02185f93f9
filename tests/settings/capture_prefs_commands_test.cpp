/*
 * Sends patches to the capture settings store as JSON text and checks the reply, the state in
 * memory and the file on disk. A patch runs through its storage entries in key order, then its
 * area, and then the file is written; a refusal on the way skips the write but keeps what was
 * already changed. Memory and disk can therefore differ until the next successful write, and
 * several tests look at both. The store sits behind an outer lock and has one of its own, and
 * either can be poisoned by an exception.
 */
#include "settings/capture_prefs_commands.h"

#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace vantorix::settings {
namespace {

using test_support::read_file_text;
using test_support::TemporaryFolder;
using test_support::write_file_text;

// The guard lives inside the try block, so the exception destroys it while unwinding, and that is
// what marks the value as poisoned. The exception itself is of no further interest.
template <class T>
void poison(common::Guarded<T>& guarded) {
  try {
    auto held = guarded.lock();
    throw std::runtime_error("left the critical section");
  } catch (const std::runtime_error&) {
  }
}

// Text that does not parse is reported as a failure, and an empty patch lets the test carry on.
CapturePrefsPatch patch_of(const std::string& text) {
  auto patch = json::from_text<CapturePrefsPatch>(text);
  EXPECT_TRUE(patch) << text;
  return patch ? *patch : CapturePrefsPatch{};
}

class CapturePrefsCommands : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return folder_.path() / kCapturePrefsFileName; }

  // Success and failure both become text, so a test can compare either directly. A successful
  // reply is a JSON object, which is why many tests just look for the leading "{".
  std::string update(const std::string& patch) {
    auto reply = update_capture_prefs(store_, patch_of(patch));
    return reply ? json::to_compact(*reply) : reply.error().display();
  }
  std::string get() { return json::to_compact(get_capture_prefs(store_)); }
  CaptureStorage storage() { return store_.lock()->snapshot().storage; }

  // The store loads from this folder, so the folder has to be declared, and thus created, before
  // it.
  TemporaryFolder folder_;
  common::Guarded<CapturePrefsStore> store_{CapturePrefsStore::load(folder_.path())};
};

TEST_F(CapturePrefsCommands, FirstStartRepliesEmptyThenStoresWhatTheWindowSends) {
  EXPECT_EQ(get(), R"({"storage":{},"saved":false})");
  EXPECT_FALSE(std::filesystem::exists(file()));

  // The timer is sent first but comes back second, as the reply lists keys in sorted order. The
  // area is stored without appearing in the reply.
  EXPECT_EQ(update(R"({"storage":{"vantorix-self-timer":"3","vantorix-area-last":"{}"},)"
                   R"("area":{"displayId":1,"x":0,"y":0,"width":400,"height":300,"scale":2}})"),
            R"({"storage":{"vantorix-area-last":"{}","vantorix-self-timer":"3"},"saved":true})");
  EXPECT_EQ(get(), R"({"storage":{"vantorix-area-last":"{}","vantorix-self-timer":"3"},"saved":true})");

  const auto stored = load_capture_prefs(file());
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, store_.lock()->snapshot());
  EXPECT_EQ(stored->last_area_display, 1u);

  // A second store on the same folder plays the part of the next start and sees just what reached
  // the file.
  common::Guarded<CapturePrefsStore> restarted{CapturePrefsStore::load(folder_.path())};
  EXPECT_EQ(json::to_compact(get_capture_prefs(restarted)),
            R"({"storage":{"vantorix-area-last":"{}","vantorix-self-timer":"3"},"saved":true})");
}

TEST_F(CapturePrefsCommands, SavedSaysWhetherTheFileReadAtStartUp) {
  // A repeated key or text after the object rejects the whole file, so even the readable
  // "vantorix-a" is dropped and saved is false. A file that merely lacks the storage counts as
  // read.
  const struct {
    const char* file;
    const char* reply;
  } cases[] = {
      {R"({"storage":{"vantorix-a":"1"},"storage":{}})", R"({"storage":{},"saved":false})"},
      {R"({"storage":{"vantorix-a":"1"}} [])", R"({"storage":{},"saved":false})"},
      {R"({"areas":{}})", R"({"storage":{},"saved":true})"},
      {R"({"storage":{"vantorix-a":"1"}})", R"({"storage":{"vantorix-a":"1"},"saved":true})"},
  };
  for (const auto& c : cases) {
    write_file_text(file(), c.file);
    common::Guarded<CapturePrefsStore> store{CapturePrefsStore::load(folder_.path())};
    EXPECT_EQ(json::to_compact(get_capture_prefs(store)), c.reply) << c.file;
    EXPECT_EQ(store.lock()->generation(), 0u);
    EXPECT_EQ(read_file_text(file()), c.file) << "loading never writes";
  }
}

TEST_F(CapturePrefsCommands, KeysAreCheckedAtTheirBoundaries) {
  // Keys need the lower-case prefix and have at most 80 bytes, prefix included: 9 + 71 passes and
  // 9 + 72 does not. After the prefix, letters, digits, "-" and "_" are accepted here, while a dot
  // and a non-ASCII letter are refused.
  const struct {
    std::string key;
    bool accepted;
  } cases[] = {
      {"vantorix", false},                            // 8 bytes, no prefix
      {"vantorix-", true},                            // 9 bytes: the prefix alone
      {"vantorix-" + std::string(71, 'a'), true},     // 80 bytes
      {"vantorix-" + std::string(72, 'a'), false},    // 81 bytes
      {"theme", false},
      {"Vantorix-mode", false},
      {"vantorix-caf\xc3\xa9", false},
      {"vantorix-a.b", false},
      {"vantorix-A_b-9", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_capture_setting_key(c.key), c.accepted) << c.key;
    // The same key also goes through the command, to show that it applies the same rule as the
    // function.
    const std::string reply = update(R"({"storage":{")" + c.key + R"(":"v"}})");
    if (c.accepted) {
      EXPECT_TRUE(storage().contains(c.key)) << reply;
    } else {
      EXPECT_EQ(reply, c.key + " is not a capture setting");
    }
  }
}

TEST_F(CapturePrefsCommands, ValuesUpTo32768BytesAreStored) {
  EXPECT_TRUE(update(R"({"storage":{"vantorix-big":")" + std::string(32768, 'x') + R"("}})").starts_with("{"));
  EXPECT_EQ(storage().at("vantorix-big").size(), 32768u);
  EXPECT_EQ(update(R"({"storage":{"vantorix-big":")" + std::string(32769, 'y') + R"("}})"), "vantorix-big is too large");
  // The refused value did not disturb the one stored before it.
  EXPECT_EQ(storage().at("vantorix-big").size(), 32768u);
  const std::string accented = "\xc3\xa9";  // two bytes each: the limit counts bytes
  // 16385 + 2 + 16382 is 32769 bytes but 32768 characters, so a limit that counted characters
  // would let this through.
  EXPECT_EQ(update(R"({"storage":{"vantorix-big":")" + std::string(16385, 'a') + std::string(accented) +
                   std::string(16382, 'a') + R"("}})"),
            "vantorix-big is too large");
}

TEST_F(CapturePrefsCommands, AtSixtyFourKeysOnlyNewKeysAreRefused) {
  std::string all = R"({"storage":{)";
  for (int i = 0; i < 64; ++i) all += (i ? "," : "") + std::string(R"("vantorix-k)") + std::to_string(i) + R"(":"v")";
  ASSERT_TRUE(update(all + "}}").starts_with("{"));
  ASSERT_EQ(storage().size(), 64u);

  // The limit concerns the number of keys, so changing a stored key still works at 64. A null
  // removes a key and makes room for a new one.
  EXPECT_EQ(update(R"({"storage":{"vantorix-new":"v"}})"), "Too many capture settings");
  EXPECT_TRUE(update(R"({"storage":{"vantorix-k7":"changed"}})").starts_with("{"));
  EXPECT_EQ(storage().at("vantorix-k7"), "changed");
  EXPECT_TRUE(update(R"({"storage":{"vantorix-k8":null}})").starts_with("{"));
  EXPECT_EQ(storage().size(), 63u);
  EXPECT_TRUE(update(R"({"storage":{"vantorix-new":"v"}})").starts_with("{"));
  EXPECT_EQ(storage().size(), 64u);
  EXPECT_TRUE(update(R"({"storage":{"vantorix-never-stored":null}})").starts_with("{")) << "removing nothing is fine";
}

TEST_F(CapturePrefsCommands, TheFirstRefusedEntryEndsTheCommandWithoutWriting) {
  ASSERT_TRUE(update(R"({"storage":{"vantorix-kept":"1"}})").starts_with("{"));
  const std::string written = read_file_text(file());

  // "theme" sorts before "vantorix-z", so it is reached first although it was sent second.
  EXPECT_EQ(update(R"({"storage":{"vantorix-z":"1","theme":"dark"}})"), "theme is not a capture setting");
  EXPECT_FALSE(storage().contains("vantorix-z")) << "the bad key sorts first, so nothing was set";

  // "vantorix-a" is set before the 40000 bytes of "vantorix-b" are refused, and that refusal ends
  // the patch before its area.
  EXPECT_EQ(update(R"({"storage":{"vantorix-a":"1","vantorix-b":")" + std::string(40000, 'b') +
                   R"("},"area":{"displayId":3,"x":0,"y":0,"width":100,"height":100}})"),
            "vantorix-b is too large");
  EXPECT_EQ(storage().at("vantorix-a"), "1") << "entries before the refused one stay in memory";
  EXPECT_TRUE(store_.lock()->snapshot().areas.empty()) << "the area comes after the storage";
  EXPECT_EQ(read_file_text(file()), written);

  // An empty patch changes nothing but still writes, which brings the file level with memory
  // again.
  EXPECT_EQ(update("{}"), R"({"storage":{"vantorix-a":"1","vantorix-kept":"1"},"saved":true})");
  EXPECT_NE(read_file_text(file()), written) << "the next write carries what stayed in memory";
}

TEST_F(CapturePrefsCommands, SmallAreasAreNotRememberedButTheFileIsWritten) {
  // 15.9 falls just short of the minimum of 16, and one short side is enough to drop the area,
  // whatever the height. The command still succeeds.
  ASSERT_TRUE(update(R"({"area":{"displayId":1,"x":0,"y":0,"width":15.9,"height":300}})").starts_with("{"));
  ASSERT_TRUE(std::filesystem::exists(file()));
  EXPECT_TRUE(store_.lock()->snapshot().areas.empty());
  EXPECT_EQ(store_.lock()->snapshot().last_area_display, std::nullopt);

  ASSERT_TRUE(update(R"({"area":{"displayId":2,"x":0,"y":0,"width":16,"height":16},"storage":{}})").starts_with("{"));
  const auto prefs = store_.lock()->snapshot();
  EXPECT_EQ(prefs.last_area_display, 2u);
  // Areas are kept per display, under the display id written as text.
  EXPECT_EQ(prefs.areas.at("2"), (AreaSelection{2, 0, 0, 16, 16, std::nullopt, std::nullopt}));
  EXPECT_EQ(load_capture_prefs(file()), prefs);
}

TEST_F(CapturePrefsCommands, AFailedWriteKeepsTheChangeInMemory) {
  // A folder cannot be created beneath a regular file, so the write fails whatever rights the user
  // has.
  const auto blocked = folder_.path() / "blocked";
  write_file_text(blocked, "a file where the data folder should be");
  common::Guarded<CapturePrefsStore> store{CapturePrefsStore::load(blocked / "data")};

  auto reply = update_capture_prefs(store, patch_of(R"({"storage":{"vantorix-a":"1"}})"));
  ASSERT_FALSE(reply);
  EXPECT_TRUE(reply.error().display().starts_with("File error: ")) << reply.error().display();
  // The value is in memory, while saved stays false because no file was read or written.
  EXPECT_EQ(json::to_compact(get_capture_prefs(store)), R"({"storage":{"vantorix-a":"1"},"saved":false})");
}

TEST_F(CapturePrefsCommands, APoisonedStoreRefusesWritesAndReadsAsDefaults) {
  ASSERT_TRUE(update(R"({"storage":{"vantorix-a":"1"}})").starts_with("{"));
  poison(store_);
  EXPECT_EQ(update(R"({"storage":{"vantorix-b":"2"}})"), "Capture settings are unavailable");
  // Reading does not fail on a poisoned store: the storage looks empty, but saved keeps its value.
  EXPECT_EQ(get(), R"({"storage":{},"saved":true})");
}

TEST_F(CapturePrefsCommands, APoisonedInnerLockRefusesWritesToo) {
  ASSERT_TRUE(update(R"({"storage":{"vantorix-a":"1"}})").starts_with("{"));
  // The exception leaves through both locks, the store's own and the outer guard held by this
  // statement.
  EXPECT_THROW((void)store_.lock()->change_and_write([](CapturePrefs&) -> common::Result<void> {
    throw std::runtime_error("a bug in a change");
  }),
               std::runtime_error);
  // With the outer lock usable again, the refusal below can come only from the inner one.
  store_.clear_poison();
  EXPECT_EQ(update("{}"), "Capture settings are unavailable");
  EXPECT_EQ(get(), R"({"storage":{},"saved":true})");
}

TEST(CapturePrefsPatch, ReadsLikeTheInterfaceSendsIt) {
  // An array is read by position, storage first and then area. A null entry is kept as a key
  // without a value, which is how a removal is told from a key that was not sent.
  auto positional = json::from_value<CapturePrefsPatch>(*json::parse(R"([{"vantorix-a":null}, null])"));
  ASSERT_TRUE(positional);
  EXPECT_EQ(positional->storage.at("vantorix-a"), std::nullopt);

  // Unknown fields are ignored, and a null area means the same as none.
  auto extra = json::from_value<CapturePrefsPatch>(*json::parse(R"({"storage":{},"area":null,"other":1})"));
  ASSERT_TRUE(extra);
  EXPECT_EQ(*extra, CapturePrefsPatch{});

  auto bad_value = json::from_value<CapturePrefsPatch>(*json::parse(R"({"storage":{"vantorix-a":1}})"));
  ASSERT_FALSE(bad_value);
  EXPECT_EQ(bad_value.error().display(), "invalid type: integer `1`, expected a string");

  // An area has to be complete; the message names the first field that is missing after displayId.
  auto bad_area = json::from_value<CapturePrefsPatch>(*json::parse(R"({"area":{"displayId":1}})"));
  ASSERT_FALSE(bad_area);
  EXPECT_EQ(bad_area.error().display(), "missing field `x`");
}

}  // namespace
}  // namespace vantorix::settings
