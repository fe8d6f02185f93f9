#include "app/commands/agent_file_commands.h"

#include "library/project/library.h"
#include "platform/fake/fake_trash.h"

#include "support/command_harness.h"
#include "support/file_text.h"
#include "support/temporary_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::app::commands {
namespace {

namespace fs = std::filesystem;
using test_support::CommandHarness;
using test_support::read_file_text;
using Headers = std::vector<std::pair<std::string, std::string>>;

class AgentFileCommands : public ::testing::Test {
 protected:
  AgentFileCommands() {
    fs::create_directories(root_);
    harness_.states().manage(library::Library(root_, trash_));
  }

  std::string export_doc(const Headers& headers, std::string body) {
    return CommandHarness::marked_text(harness_.call_raw("write_doc_export", headers, std::move(body)));
  }
  static std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

  test_support::TemporaryHome home_;
  fs::path root_ = home_.home() / "Videos" / "Vantorix";
  std::shared_ptr<platform::fake::FakeTrash> trash_ =
      std::make_shared<platform::fake::FakeTrash>(home_.data_home() / "Trash");
  CommandHarness harness_{agent_file_commands()};
};

TEST_F(AgentFileCommands, DocExportsLandInTheLibrarysDocExportsFolderReplacingTheirNamesake) {
  const fs::path folder = root_ / "doc-exports";
  EXPECT_EQ(export_doc({{"file-name", " Help centre.ZIP "}}, "first"), quoted(folder / "Help centre.ZIP"));
  EXPECT_EQ(export_doc({{"file-name", "Help centre.ZIP"}}, "second"), quoted(folder / "Help centre.ZIP"));
  EXPECT_EQ(read_file_text(folder / "Help centre.ZIP"), "second");
  EXPECT_EQ(export_doc({{"file-name", "Article.docx"}}, "word"), quoted(folder / "Article.docx"));
}

TEST_F(AgentFileCommands, RefusedDocExportsWriteNothing) {
  const std::vector<std::pair<Headers, std::string>> refused = {
      {{{"file-name", "Article.md"}}, "!Not an export file name"},
      {{{"file-name", "../Article.zip"}}, "!Not an export file name"},
      {{{"file-name", ".zip"}}, "!Not an export file name"},
      {{{"file-name", "sub%2FArticle.zip"}}, "!Not an export file name"},
      {{{"file-name", std::string(118, 'a') + ".zip"}}, "!Not an export file name"},
      {{{"file-name", "bad\x01name.zip"}}, "!Missing the file name"},
      {{}, "!Missing the file name"},
  };
  for (const auto& [headers, expected] : refused) EXPECT_EQ(export_doc(headers, "bytes"), expected) << expected;
  EXPECT_EQ(export_doc({{"file-name", "Article.zip"}}, ""), "!This export is too large") << "an empty body";
  EXPECT_EQ(CommandHarness::marked_text(harness_.call("write_doc_export", R"({"file-name":"Article.zip"})")),
            "!Expected the file bytes");
  EXPECT_FALSE(fs::exists(root_ / "doc-exports")) << "nothing made before the last check";
}

TEST_F(AgentFileCommands, ADocExportsFolderThatLinksOutOfTheLibraryIsRefused) {
  const fs::path outside = home_.home() / "elsewhere";
  fs::create_directories(outside);
  fs::create_directory_symlink(outside, root_ / "doc-exports");
  EXPECT_EQ(export_doc({{"file-name", "Article.zip"}}, "bytes").rfind("!File error: ", 0), 0U);
  EXPECT_TRUE(fs::is_empty(outside));
}

}  // namespace
}  // namespace vantorix::app::commands
