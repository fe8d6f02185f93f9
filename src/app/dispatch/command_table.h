#pragma once

#include "app/dispatch/command_spec.h"

#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantorix::app {

// The fixed set of application commands, built once at start-up from the subsystems' lists.
// Names match exactly: whole text, byte for byte, case-sensitive.
// Thread-safe once built: it is never changed afterwards.
class CommandTable {
 public:
  // Each name appears once; a repeated name is a bug in the lists and aborts in debug builds.
  explicit CommandTable(std::vector<CommandSpec> commands);
  CommandTable(const CommandTable&) = delete;
  CommandTable& operator=(const CommandTable&) = delete;

  // The row of that exact name, or nullptr.
  const CommandSpec* find(std::string_view name) const;
  std::span<const CommandSpec> commands() const { return commands_; }

 private:
  std::vector<CommandSpec> commands_;
  std::unordered_map<std::string_view, std::size_t> index_;  // views into commands_' names
};

}  // namespace vantorix::app
