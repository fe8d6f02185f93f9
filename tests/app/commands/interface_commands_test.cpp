#include "app/commands/application_commands.h"

#include "support/build_paths.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

namespace vantorix::app::commands {
namespace {

// The files of the interface that name core commands: the command client's table, its raw-body
// and edit-saving methods, and the agents' MCP host.
constexpr const char* kCommandClientFiles[] = {
    "desktop/command_table.ts", "desktop/raw_body_methods.ts", "desktop/edit_save_methods.ts",
    "desktop/desktop_api.ts",   "agents/local_mcp_host.ts",
};

// A page that calls a command the core does not have fails quietly where the call's rejection is
// dropped (opening a link, showing a folder): every name the command client sends must be a row
// of the core's table, served or not yet.
TEST(InterfaceCommands, EveryCommandTheInterfaceSendsIsInTheCoresTable) {
  std::set<std::string> rows;
  for (const CommandSpec& row : application_commands()) rows.emplace(row.name);
  const std::regex call(R"((?:command|invoke|send)\(\s*'([a-z0-9_]+)')");
  std::set<std::string> sent;
  for (const char* file : kCommandClientFiles) {
    const std::string source =
        test_support::read_file_text(std::filesystem::path(test_support::interface_sources()) / file);
    ASSERT_FALSE(source.empty()) << file;
    for (std::sregex_iterator found(source.begin(), source.end(), call), end; found != end; ++found) {
      sent.insert((*found)[1].str());
    }
  }
  EXPECT_GT(sent.size(), rows.size() / 2) << "the command client's files no longer name their commands this way";
  for (const std::string& name : sent)
    EXPECT_TRUE(rows.contains(name)) << name << " is sent by the interface but is no command";
}

}  // namespace
}  // namespace vantorix::app::commands
