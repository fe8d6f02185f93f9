/*
 * Keeps the rows in one vector and maps each name to its position there, so a lookup hashes the
 * name once.
 */
#include "app/dispatch/command_table.h"

#include <cassert>

namespace vantorix::app {

CommandTable::CommandTable(std::vector<CommandSpec> commands) : commands_(std::move(commands)) {
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    // emplace() keeps the earlier entry on a repeat.
    [[maybe_unused]] const bool is_new = index_.emplace(commands_[i].name, i).second;
    assert(is_new && "a command name is listed twice");
  }
}

const CommandSpec* CommandTable::find(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &commands_[it->second];
}

}  // namespace vantorix::app
