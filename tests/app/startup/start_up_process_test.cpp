#include "common/json/json.h"
#include "library/project/project.h"
#include "support/application_process.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vantorix::app {
namespace {

namespace fs = std::filesystem;
namespace json = common::json;

using test_support::ApplicationProcess;

TEST(StartUpProcess, ALibraryRootThatCannotBeCreatedEndsWithStatus101AndTheMessage) {
  test_support::TemporaryFolder folder;
  ApplicationProcess application(folder.path());
  test_support::write_file_text(application.home() / "Vantorix", "a file where the library belongs");
  ASSERT_TRUE(application.start());
  EXPECT_EQ(application.wait_for_exit(), 101);
  EXPECT_TRUE(application.standard_error().starts_with("Failed to setup app: File error: "))
      << application.standard_error();
}

TEST(StartUpProcess, StartsOverAnInterruptedImportAndEndsCleanlyOnExit) {
  test_support::TemporaryFolder folder;
  ApplicationProcess application(folder.path());
  const std::string id = "0f8fad5b-d9cb-469f-a165-000000000001";
  const fs::path project_file = application.home() / "Vantorix" / (id + ".vantorix") / "project.json";
  fs::create_directories(project_file.parent_path());
  test_support::write_file_text(project_file, R"({"schema":"vantorix.desktop.project","version":1,"id":")" + id +
                                                  R"(","title":"Import","createdAt":1,"updatedAt":1,)"
                                                  R"("mode":"screen","status":"importing"})");
  ASSERT_TRUE(application.start());

  // The main window's address is printed once the setup hook is done.
  const auto address = application.next_line();
  ASSERT_TRUE(address) << application.standard_error();
  EXPECT_TRUE(address->starts_with("http://127.0.0.1:")) << *address;
  auto stored = json::from_text<library::Project>(test_support::read_file_text(project_file));
  ASSERT_TRUE(stored) << stored.error().display();
  EXPECT_EQ(stored->status, "failed");

  const auto ready = test_support::host_ready(application.host_log());
  ASSERT_TRUE(ready);
  // The answer to "exit" is not waited for: it may be cut off by the exit itself.
  (void)test_support::post_json(ready->port, "/_host/exit", "X-Vantorix-Control", ready->control, "{}");
  EXPECT_EQ(application.wait_for_exit(), 0) << application.standard_error();
}

}  // namespace
}  // namespace vantorix::app
