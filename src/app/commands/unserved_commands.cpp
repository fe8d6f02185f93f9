/*
 * Describes commands that have a name, a place to run and a list of arguments, but no handler. The
 * small helpers build argument entries of the different kinds, and row() assembles them into a
 * CommandSpec. The result is purely descriptive: nothing here can carry out a command.
 */
#include "app/commands/unserved_commands.h"

#include "app/dispatch/argument_types.h"

#include <string>
#include <string_view>
#include <utility>

namespace vantorix::app::commands {
namespace {

using argument_types::kAnyJson;
using argument_types::kBoolean;
using argument_types::kJsonArray;
using argument_types::kNumber;
using argument_types::kText;
using argument_types::kUnsigned64;

// A state object is found by name and never parsed from the request, so its type text stays empty.
ArgumentInfo needs(std::string_view state_name) { return {ArgumentKind::State, state_name, {}}; }
ArgumentInfo required(std::string_view key, std::string_view type) {
  return {ArgumentKind::Required, key, std::string(type)};
}
ArgumentInfo maybe(std::string_view key, std::string_view type) {
  return {ArgumentKind::Optional, key, std::string(type)};
}
const ArgumentInfo kRawBody{ArgumentKind::RawRequest, {}, {}};

// Sets three fields only; the others, the handler among them, keep the defaults of CommandSpec.
CommandSpec row(std::string_view name, Runs runs, std::vector<ArgumentInfo> arguments = {}) {
  CommandSpec spec;
  spec.name = name;
  spec.runs = runs;
  spec.arguments = std::move(arguments);
  return spec;
}

}  // namespace

std::vector<CommandSpec> unserved_commands() {
  const ArgumentInfo cloud = needs("Cloud");
  const ArgumentInfo library = needs("Library");
  const ArgumentInfo recorder = needs("Recorder");
  std::vector<CommandSpec> rows;
  // Project library, import, versions and export
  rows.push_back(row("enhance_call", Runs::Task,
                     {library, cloud, required("id", kText), required("call", kText), maybe("args", kAnyJson)}));
  // SOP capture and guides
  // Cloud account and backend client
  // Cloud sharing, publishing and sync
  return rows;
}

}  // namespace vantorix::app::commands
