/*
 * Starts the built application as a child process in a temporary folder and judges it from
 * outside: by its exit status, its printed lines, its host log and the files it leaves. The
 * process works at its own pace, so the two host_log_gets overloads ask the log again and again
 * until a deadline, one for an exact line and one for a JSON line with given members. The tests
 * cover a failed start, a start with an orderly exit, and several launches sharing one folder.
 */
#include "common/json/json.h"
#include "library/project/project.h"
#include "support/application_process.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

namespace vantorix::app {
namespace {

namespace fs = std::filesystem;
namespace json = common::json;

using test_support::ApplicationProcess;

// Whether the host log gets the line, waited for up to a deadline generous for a loaded machine.
bool host_log_gets(const fs::path& log, std::string_view line) {
  // The steady clock keeps the wait at 30 s even if the system time is changed meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    // The added line break keeps a line that is still being written from counting. The match is
    // not tied to the start of a line.
    if (test_support::read_file_text(log).find(std::string(line) + "\n") != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(StartUpProcess, ALibraryRootThatCannotBeCreatedEndsWithStatus101AndTheMessage) {
  test_support::TemporaryFolder folder;
  ApplicationProcess application(folder.path());
  // Must be in place before the process starts, since preparing the library root is an early part
  // of its start-up.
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
  // Written by hand as text, with just a few members, so the process also has to read a project
  // that lacks the optional ones.
  test_support::write_file_text(project_file, R"({"schema":"vantorix.desktop.project","version":1,"id":")" + id +
                                                  R"(","title":"Import","createdAt":1,"updatedAt":1,)"
                                                  R"("mode":"screen","status":"importing"})");
  ASSERT_TRUE(application.start());

  // The main window's address is printed, and the host log says so, once the setup hook is done.
  const auto address = application.next_line();
  ASSERT_TRUE(address) << application.standard_error();
  EXPECT_TRUE(address->starts_with("http://127.0.0.1:")) << *address;
  // Wait for this before reading the project: the repair is part of the setup, and an earlier read
  // could still find "importing".
  ASSERT_TRUE(host_log_gets(application.host_log(), R"({"op":"setup-done"})"));
  auto stored = json::from_text<library::Project>(test_support::read_file_text(project_file));
  ASSERT_TRUE(stored) << stored.error().display();
  EXPECT_EQ(stored->status, "failed");

  // The log also gives the port and the control value that the exit request has to carry in its
  // header.
  const auto ready = test_support::host_ready(application.host_log());
  ASSERT_TRUE(ready);
  // The answer to "exit" leaves whole before the exit begins.
  EXPECT_EQ(test_support::post_json(ready->port, "/_host/exit", "X-Vantorix-Control", ready->control, "{}").status,
            204u);
  EXPECT_EQ(application.wait_for_exit(), 0) << application.standard_error();
}

// Whether a line of the host log has every given member, asked until 30 s have passed.
bool host_log_gets(const fs::path& log, const std::map<std::string, std::string>& members) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    // The whole log is read anew each round, as it may have grown since the last one.
    std::istringstream lines(test_support::read_file_text(log));
    for (std::string line; std::getline(lines, line);) {
      auto parsed = json::parse(line);
      // A last line caught half written does not parse; it is passed over and gets its chance in
      // the next round.
      if (!parsed || !parsed->is_object()) continue;
      const bool has_all = std::ranges::all_of(members, [&](const auto& member) {
        const json::Value* value = parsed->find(member.first);
        // Just string members can match, so a number in the log does not equal its text. Further
        // members in the line are ignored.
        return value != nullptr && value->is_string() && value->as_string() == member.second;
      });
      if (has_all) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(StartUpProcess, ALaterLaunchHandsItsLinkToTheRunningInstanceAndADeadOnesSocketIsReplaced) {
  test_support::TemporaryFolder folder;
  ApplicationProcess first(folder.path(), "first");
  ASSERT_TRUE(first.start());
  // The first instance must be up before the second starts, or the second might find nobody to
  // hand its link to.
  ASSERT_TRUE(first.next_line()) << first.standard_error();

  ApplicationProcess second(folder.path(), "second");
  ASSERT_TRUE(second.start({}, {"vantorix://edit/abc_1"}));
  EXPECT_EQ(second.wait_for_exit(), 0) << second.standard_error();
  EXPECT_FALSE(fs::exists(second.host_log())) << "the second launch never began an application";
  EXPECT_TRUE(host_log_gets(first.host_log(), {{"op", "show"}, {"label", "main"}}))
      << "the link brought the library forward in the first";

  const fs::path socket = folder.path() / "data" / "com.vantorix.desktop" / "instance.socket";
  // The mask drops special bits such as set-group-id, so the comparison is about the read, write
  // and execute bits: the owner may read and write, nobody else anything.
  EXPECT_EQ(fs::status(socket).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // SIGKILL cannot be caught, so the process gets no chance to remove its socket.
  ASSERT_TRUE(first.signal(SIGKILL));
  (void)first.wait_for_exit();
  // Without the leftover socket the third launch would meet an empty place and prove nothing about
  // replacing one.
  ASSERT_TRUE(fs::exists(socket)) << "a killed instance leaves its socket";
  ApplicationProcess third(folder.path(), "third");
  ASSERT_TRUE(third.start());
  ASSERT_TRUE(third.next_line()) << "the dead instance's socket was replaced: " << third.standard_error();
}

}  // namespace
}  // namespace vantorix::app
