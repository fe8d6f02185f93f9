#pragma once

#include <string>
#include <string_view>

// The shell's own failure texts for command calls. Argument failures name the key, the command
// and a reason, in that order.
namespace vantorix::app::command_errors {

// "invalid args `{key}` for command `{command}`: {reason}"
std::string invalid_args(std::string_view key, std::string_view command, std::string_view reason);
// The reason when a required key is absent from the argument object.
std::string missing_key(std::string_view command, std::string_view key);
// The reason when the call carried bytes where a keyed value was expected.
std::string bytes_payload(std::string_view command, std::string_view key);
// A state argument whose type was never registered.
std::string state_not_managed(std::string_view key, std::string_view command);
// A name outside the command set.
std::string command_not_found(std::string_view command);

}  // namespace vantorix::app::command_errors
