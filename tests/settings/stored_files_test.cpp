// Every file of the data folder: what its loader makes of a missing or bad file, the exact
// bytes of a populated record, and the way back.
#include "settings/capture.h"
#include "settings/cloud_settings.h"
#include "settings/keystroke_settings.h"
#include "settings/local_mcp_settings.h"
#include "settings/local_mcp_tokens.h"
#include "settings/shortcut_settings.h"
#include "settings/sop_settings.h"
#include "settings/stack_settings.h"
#include "settings/stack_state.h"
#include "settings/tenants.h"
#include "settings/transcription_settings.h"

#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::settings {
namespace {

namespace fs = std::filesystem;
using test_support::TemporaryFolder;

using test_support::read_file_text;
using test_support::write_file_text;

// One stored file: its loader and writer, its defaults, texts that must give the defaults (a
// wrong type, an unknown enumeration text where the record has one), and a populated record
// with its exact pretty bytes.
struct SettingsFile {
  using Record = Settings;
  static constexpr std::string_view kName = kCloudSettingsFileName;
  static Record load(const fs::path& folder) { return load_cloud_settings(folder); }
  static auto write(const fs::path& folder, const Record& r) { return write_cloud_settings(folder, r); }
  static Record defaults() { return default_cloud_settings(); }
  static std::vector<std::string> bad_texts() {
    // The last text shows that organizations may be absent but not null; the second lacks the
    // required convexUrl.
    return {R"({"webUrl":"https://a.example","convexUrl":7})", R"({"webUrl":"https://a.example"})",
            R"({"webUrl":"a","convexUrl":"b","organizations":null})"};
  }
  static Record populated() { return {"https://web.example", "https://backend.example", true}; }
  static std::string pretty() {
    return "{\n  \"webUrl\": \"https://web.example\",\n  \"convexUrl\": \"https://backend.example\",\n"
           "  \"organizations\": true\n}";
  }
};

struct TenantsFile {
  using Record = TenantChoices;
  static constexpr std::string_view kName = kTenantsFileName;
  static Record load(const fs::path& folder) { return load_tenants(folder); }
  static auto write(const fs::path& folder, const Record& r) { return write_tenants(folder, r); }
  static Record defaults() { return {}; }
  // These are faults of type. An id that is a string but breaks the id rules is no such fault:
  // load_tenants drops just that pair.
  static std::vector<std::string> bad_texts() { return {R"({"user_a":7})", R"(["user_a","org_b"])"}; }
  // The keys compare as text, so user_10 comes before user_2 because '1' is less than '2'. The
  // pairs are given the other way round so that the sorting shows in the written bytes.
  static Record populated() { return {{"user_2", "org_b"}, {"user_10", "org_a"}}; }
  static std::string pretty() { return "{\n  \"user_10\": \"org_a\",\n  \"user_2\": \"org_b\"\n}"; }
};

struct ShortcutsFile {
  using Record = ShortcutSettings;
  static constexpr std::string_view kName = kShortcutSettingsFileName;
  static Record load(const fs::path& folder) { return load_shortcut_settings(folder); }
  static auto write(const fs::path& folder, const Record& r) { return write_shortcut_settings(folder, r); }
  static Record defaults() { return default_shortcut_settings(); }
  static std::vector<std::string> bad_texts() { return {R"({"enabled":"yes"})", R"({"record":["Cmd"]})"}; }
  // Only four members leave their defaults, so the expected bytes also pin the default
  // accelerators. The cleared capture_area must be written as an explicit null: if the key were
  // left out, the next load would bring its default shortcut back.
  static Record populated() {
    Record r;
    r.enabled = false;
    r.capture_area = std::nullopt;
    r.self_timer = "Ctrl+Alt+KeyT";
    r.capture_immediately = true;
    return r;
  }
  static std::string pretty() {
    return "{\n  \"enabled\": false,\n  \"toggleRecorder\": \"Cmd+Shift+Digit2\",\n  \"captureArea\": null,\n"
           "  \"captureScreen\": \"Alt+Cmd+Shift+Digit4\",\n  \"record\": \"Alt+Cmd+Shift+Digit5\",\n"
           "  \"scrollCapture\": \"Alt+Cmd+Shift+Digit6\",\n  \"captureText\": \"Alt+Cmd+Shift+Digit7\",\n"
           "  \"captureSop\": \"Alt+Cmd+Shift+Digit8\",\n  \"capturePreviousArea\": \"Alt+Cmd+Shift+Digit9\",\n"
           "  \"captureWindow\": \"Alt+Cmd+Shift+Digit0\",\n  \"selfTimer\": \"Ctrl+Alt+KeyT\",\n"
           "  \"captureImmediately\": true\n}";
  }
};

struct TranscriptionFile {
  using Record = TranscriptionSettings;
  static constexpr std::string_view kName = kTranscriptionSettingsFileName;
  static Record load(const fs::path& folder) { return load_transcription_settings(folder); }
  static auto write(const fs::path& folder, const Record& r) { return write_transcription_settings(folder, r); }
  static Record defaults() { return {"base", true}; }
  // The last text is well formed and has both keys; it fails only because tiny is not in the
  // catalog. Its false must turn back into the default true.
  static std::vector<std::string> bad_texts() {
    return {R"({"model":"small","autoTranscribe":1})", R"({"model":"small"})",
            R"({"model":"tiny","autoTranscribe":false})"};
  }
  static Record populated() { return {"large-v3-turbo", false}; }
  static std::string pretty() { return "{\n  \"model\": \"large-v3-turbo\",\n  \"autoTranscribe\": false\n}"; }
};

struct SopFile {
  using Record = SopSettings;
  static constexpr std::string_view kName = kSopSettingsFileName;
  static Record load(const fs::path& folder) { return load_sop_settings(folder); }
  static auto write(const fs::path& folder, const Record& r) { return write_sop_settings(folder, r); }
  static Record defaults() { return {true, false, SopScreenshot::Screen, true}; }
  // The number 0 does not pass for false, and the variant is spelled window in the file, so the
  // capital letter is refused.
  static std::vector<std::string> bad_texts() { return {R"({"suggestBlur":0})", R"({"screenshot":"Window"})"}; }
  // Each member is the opposite of its default, so one that was not stored or not read would show.
  static Record populated() { return {false, true, SopScreenshot::Window, false}; }
  static std::string pretty() {
    return "{\n  \"captureTyping\": false,\n  \"showTypedText\": true,\n  \"screenshot\": \"window\",\n"
           "  \"suggestBlur\": false\n}";
  }
};

struct KeystrokesFile {
  using Record = KeystrokeSettings;
  static constexpr std::string_view kName = kKeystrokeSettingsFileName;
  // This loader and its writer take the path of the file, not of the folder, so kName is added
  // here to fit the interface the typed tests call.
  static Record load(const fs::path& folder) { return load_keystroke_settings_file(folder / kName); }
  static auto write(const fs::path& folder, const Record& r) { return write_keystroke_settings_file(folder / kName, r); }
  static Record defaults() { return {KeyCapture::Off, {KeyTheme::Dark, KeySize::Medium, KeyPosition::Bottom}}; }
  static std::vector<std::string> bad_texts() {
    // The faults sit at different depths: the style is no object, the capture text is unknown, and
    // a position inside the style has the wrong case. A fault in the nested style also resets the
    // record.
    return {R"({"style":"dark"})", R"({"capture":"some"})", R"({"style":{"position":"BottomLeft"}})"};
  }
  static Record populated() { return {KeyCapture::Shortcuts, {KeyTheme::Light, KeySize::Large, KeyPosition::BottomRight}}; }
  static std::string pretty() {
    return "{\n  \"capture\": \"shortcuts\",\n  \"style\": {\n    \"theme\": \"light\",\n    \"size\": \"large\",\n"
           "    \"position\": \"bottomRight\"\n  }\n}";
  }
};

struct LocalMcpFile {
  using Record = LocalMcpSettings;
  static constexpr std::string_view kName = kLocalMcpSettingsFileName;
  static Record load(const fs::path& folder) { return load_local_mcp_settings(folder); }
  static auto write(const fs::path& folder, const Record& r) { return write_local_mcp_settings(folder, r); }
  static Record defaults() { return {false, 47823}; }
  static std::vector<std::string> bad_texts() {
    // 70000 is beyond 65535, the highest port there is. 80 is a real port and is refused as well,
    // whereas populated() shows that 1024 is accepted. In both texts enabled is true and must
    // still come back as false.
    return {R"({"enabled":"true"})", R"({"enabled":true,"port":70000})", R"({"enabled":true,"port":80})"};
  }
  static Record populated() { return {true, 1024}; }
  static std::string pretty() { return "{\n  \"enabled\": true,\n  \"port\": 1024\n}"; }
};

StoredToken sample_token() {
  // Only library is named among the permissions; the other areas keep their default, which is
  // written as none.
  return StoredToken{"tok-1", "Claude Code", TokenAccess::Edit, Permissions{.library = AreaPermission::Edit},
                     std::string(64, 'a'), "vx_0123456", 1700000000000, 1700000060000};
}

struct TokensFile {
  using Record = TokenFile;
  static constexpr std::string_view kName = kLocalMcpTokensFileName;
  static Record load(const fs::path& folder) { return load_token_file(folder); }
  static auto write(const fs::path& folder, const Record& r) { return write_token_file(folder, r); }
  static Record defaults() { return {}; }
  // The first text has an object where the list belongs, the second an unknown access text, and
  // the third lacks the prefix that the second has.
  static std::vector<std::string> bad_texts() {
    return {R"({"tokens":{}})",
            R"({"tokens":[{"id":"t","name":"n","access":"write","hash":"h","prefix":"p","createdAt":1}]})",
            R"({"tokens":[{"id":"t","name":"n","access":"read","hash":"h","createdAt":1}]})"};
  }
  // The outer braces build the TokenFile, the inner ones its list with a single token.
  static Record populated() { return {{sample_token()}}; }
  // The areas without permission are written out too, each as none, so the stored text states the
  // full set and does not rely on defaults.
  static std::string pretty() {
    return "{\n  \"tokens\": [\n    {\n      \"id\": \"tok-1\",\n      \"name\": \"Claude Code\",\n"
           "      \"access\": \"edit\",\n      \"permissions\": {\n        \"editing\": \"none\",\n"
           "        \"export\": \"none\",\n        \"sharing\": \"none\",\n        \"library\": \"edit\",\n"
           "        \"screenshots\": \"none\",\n        \"sops\": \"none\",\n        \"docs\": \"none\",\n"
           "        \"bugs\": \"none\"\n      },\n      \"hash\": \"" +
           std::string(64, 'a') +
           "\",\n      \"prefix\": \"vx_0123456\",\n      \"createdAt\": 1700000000000,\n"
           "      \"lastUsedAt\": 1700000060000\n    }\n  ]\n}";
  }
};

struct RecentCapturesFile {
  using Record = RecentCaptures;
  static constexpr std::string_view kName = kRecentCapturesFileName;
  static Record load(const fs::path& folder) { return load_recent_captures(folder); }
  static auto write(const fs::path& folder, const Record& r) { return write_recent_captures(folder, r); }
  static Record defaults() { return {}; }
  // The file is a bare list, so an object at the top is refused. The other two entries fail on an
  // unknown kind and on a missing title.
  static std::vector<std::string> bad_texts() {
    return {R"({"id":"a"})", R"([{"id":"a","kind":"photo","path":"/p","title":"t","createdAt":1}])",
            R"([{"id":"a","kind":"gif","path":"/p","createdAt":1}])"};
  }
  // The two captures complement each other: whatever optional member is set in one is empty in the
  // other, so both forms of each are written once. An empty shareUrl leaves its key out, while the
  // other empty members are written as null.
  static Record populated() {
    Capture shot{"c1", CaptureKind::Screenshot, "/s/a.png", std::nullopt, "A", 800, 600, std::nullopt, std::nullopt,
                 1700000000000, 2, false, "https://share.example/x"};
    Capture video{"c2", CaptureKind::Video, "/v/b.mp4", "p-1", "B", 0, 0, 1500, "/v/b.jpg", 1700000000001, std::nullopt,
                  true, std::nullopt};
    return {shot, video};
  }
  static std::string pretty() {
    return "[\n  {\n    \"id\": \"c1\",\n    \"kind\": \"screenshot\",\n    \"path\": \"/s/a.png\",\n"
           "    \"projectId\": null,\n    \"title\": \"A\",\n    \"width\": 800,\n    \"height\": 600,\n"
           "    \"durationMs\": null,\n    \"thumbnail\": null,\n    \"createdAt\": 1700000000000,\n"
           "    \"displayId\": 2,\n    \"makingGif\": false,\n    \"shareUrl\": \"https://share.example/x\"\n  },\n"
           "  {\n    \"id\": \"c2\",\n    \"kind\": \"video\",\n    \"path\": \"/v/b.mp4\",\n    \"projectId\": \"p-1\",\n"
           "    \"title\": \"B\",\n    \"width\": 0,\n    \"height\": 0,\n    \"durationMs\": 1500,\n"
           "    \"thumbnail\": \"/v/b.jpg\",\n    \"createdAt\": 1700000000001,\n    \"displayId\": null,\n"
           "    \"makingGif\": true\n  }\n]";
  }
};

struct StackSettingsFile {
  using Record = StackSettings;
  static constexpr std::string_view kName = kStackSettingsFileName;
  static Record load(const fs::path& folder) { return load_stack_settings(folder); }
  static auto write(const fs::path& folder, const Record& r) { return write_stack_settings(folder, r); }
  static Record defaults() { return {StackCorner::BottomRight, 0}; }
  // A negative number of seconds is refused, not raised to 0. The corner must be one of the known
  // texts, which are written with a hyphen, such as bottom-left.
  static std::vector<std::string> bad_texts() { return {R"({"autoDismissSeconds":-5})", R"({"corner":"top-left"})"}; }
  static Record populated() { return {StackCorner::BottomLeft, 8}; }
  static std::string pretty() { return "{\n  \"corner\": \"bottom-left\",\n  \"autoDismissSeconds\": 8\n}"; }
};

struct StackStateFile {
  using Record = StackState;
  static constexpr std::string_view kName = kStackStateFileName;
  static Record load(const fs::path& folder) { return load_stack_state(folder); }
  static auto write(const fs::path& folder, const Record& r) { return write_stack_state(folder, r); }
  static Record defaults() { return {false}; }
  // The second text begins with a complete, valid record, but more follows it. The loader must
  // read to the end of the text and must not settle for collapsed being true.
  static std::vector<std::string> bad_texts() { return {R"({"collapsed":"true"})", R"({"collapsed":true} {})"}; }
  static Record populated() { return {true}; }
  static std::string pretty() { return "{\n  \"collapsed\": true\n}"; }
};

// File is one of the structs above, used only through its static members. Each test gets a fresh
// folder, and file() merely builds the path, so nothing exists there until a test writes it.
template <class File>
class StoredFile : public ::testing::Test {
 protected:
  TemporaryFolder folder_;
  fs::path file() const { return folder_.path() / File::kName; }
};

using Files = ::testing::Types<SettingsFile, TenantsFile, ShortcutsFile, TranscriptionFile, SopFile, KeystrokesFile,
                               LocalMcpFile, TokensFile, RecentCapturesFile, StackSettingsFile, StackStateFile>;
TYPED_TEST_SUITE(StoredFile, Files);

TYPED_TEST(StoredFile, UnusableFileGivesTheDefaultsAndStaysUntouched) {
  // This has to come first, while the folder is still empty.
  EXPECT_EQ(TypeParam::load(this->folder_.path()), TypeParam::defaults()) << "missing file";

  // These texts must give the defaults for all the records, whether the record is an object or a
  // list. An empty object is among them: it either lacks required keys or has each key filled with
  // its default.
  std::vector<std::string> texts = {"", " \n\t", "{}", "{", "null", "\"text\"", "[1,2"};
  for (const auto& text : TypeParam::bad_texts()) texts.push_back(text);
  // Here a whole populated record is followed by a second value, and the next text is the first
  // half of one, like a file cut short. A reader that stopped early or kept what it had so far
  // would return populated values, not the defaults.
  texts.push_back(TypeParam::pretty() + "\n{}");
  texts.push_back(TypeParam::pretty().substr(0, TypeParam::pretty().size() / 2));
  for (const auto& text : texts) {
    // The members are reached through this-> because the base class depends on TypeParam, and
    // unqualified names are not looked up there.
    write_file_text(this->file(), text);
    EXPECT_EQ(TypeParam::load(this->folder_.path()), TypeParam::defaults()) << text;
    // The bytes are compared after each load, so a loader that replaced a bad file with the
    // defaults would fail here. What the user had in the file stays available for repair.
    EXPECT_EQ(read_file_text(this->file()), text) << "a loader never writes";
  }

  // The last bad text still occupies the name, and a directory cannot be created over a regular
  // file.
  fs::remove(this->file());
  fs::create_directory(this->file());
  EXPECT_EQ(TypeParam::load(this->folder_.path()), TypeParam::defaults()) << "a folder in its place";
}

TYPED_TEST(StoredFile, PopulatedRecordIsWrittenPrettyAndReadBack) {
  // Neither of the two levels exists, so the writer has to create the whole chain of folders.
  const fs::path nested = this->folder_.path() / "not" / "yet";
  auto written = TypeParam::write(nested, TypeParam::populated());
  ASSERT_TRUE(written) << written.error().display();
  // The bytes are compared before the record is read back: a reader and a writer that shared the
  // same mistake would agree with each other, but not with this text.
  EXPECT_EQ(read_file_text(nested / TypeParam::kName), TypeParam::pretty());
  EXPECT_EQ(TypeParam::load(nested), TypeParam::populated());

  // This write replaces an existing file. Its result must be asserted, because the load below
  // would also give the defaults if the file had been lost or damaged.
  auto rewritten = TypeParam::write(nested, TypeParam::defaults());
  ASSERT_TRUE(rewritten) << rewritten.error().display();
  EXPECT_EQ(TypeParam::load(nested), TypeParam::defaults());
  // After two writes the folder must hold exactly one entry, under the final name.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(nested)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{std::string(TypeParam::kName)}) << "no temporary file stays behind";
}

TYPED_TEST(StoredFile, WriteFailsWithAFileErrorWhenTheFolderCannotBeMade) {
  // A regular file in the place of a parent folder makes the creation fail whatever rights the
  // user running the test has, which removing write permission would not do for root.
  const fs::path blocker = this->folder_.path() / "blocker";
  write_file_text(blocker, "a file where the folder should be");
  auto written = TypeParam::write(blocker / "data", TypeParam::populated());
  ASSERT_FALSE(written);
  // The kind is what code can branch on, the prefix is what a user reads. What follows the prefix
  // is left open, and it is printed if the check fails.
  EXPECT_EQ(written.error().kind(), common::AppError::Kind::File);
  EXPECT_TRUE(written.error().display().starts_with("File error: ")) << written.error().display();
}

// The folder is new, so both files are created by these writes and the modes are those the writers
// give them. With the common umask of 022 an ordinary new file would get 0644 and be readable by
// others.
TEST(StoredFileModes, LocalMcpFilesAreReadableByTheirOwnerOnly) {
  TemporaryFolder folder;
  ASSERT_TRUE(write_local_mcp_settings(folder.path(), LocalMcpSettings{}));
  ASSERT_TRUE(write_token_file(folder.path(), TokenFile{}));
  const auto mode = [&](std::string_view name) {
    // The struct starts zeroed, so a failed stat yields mode 0, which the comparisons below refuse
    // as well. EXPECT is needed here, since ASSERT cannot be used in a lambda that returns a
    // value.
    struct stat status {};
    EXPECT_EQ(::stat((folder.path() / name).c_str(), &status), 0);
    // The mask drops the bits for the file type, leaving the rights of owner, group and others;
    // 0600 is read and write for the owner alone.
    return status.st_mode & 0777;
  };
  EXPECT_EQ(mode(kLocalMcpSettingsFileName), 0600u);
  EXPECT_EQ(mode(kLocalMcpTokensFileName), 0600u);
}

}  // namespace
}  // namespace vantorix::settings
