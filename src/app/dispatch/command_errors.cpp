/*
 * Builds each text by appending to one string. missing_key and bytes_payload yield only a reason,
 * which the argument readers wrap with invalid_args.
 */
#include "app/dispatch/command_errors.h"

namespace vantorix::app::command_errors {

std::string invalid_args(std::string_view key, std::string_view command, std::string_view reason) {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(command).append("`: ").append(reason);
  return text;
}

// Wrapped, a missing "height" reads: invalid args `height` for command `x`: command x missing
// required key height.
std::string missing_key(std::string_view command, std::string_view key) {
  std::string text = "command ";
  text.append(command).append(" missing required key ").append(key);
  return text;
}

std::string bytes_payload(std::string_view command, std::string_view key) {
  std::string text = "command ";
  text.append(command).append(" expected a value for key ").append(key).append(
      " but the IPC call used a bytes payload");
  return text;
}

// Takes the key first, unlike missing_key and bytes_payload; swapped arguments would still compile
// and exchange the names.
std::string state_not_managed(std::string_view key, std::string_view command) {
  std::string text = "state not managed for field `";
  text.append(key).append("` on command `").append(command).append("`");
  return text;
}

std::string command_not_found(std::string_view command) {
  std::string text = "command ";
  text.append(command).append(" not found");
  return text;
}

}  // namespace vantorix::app::command_errors
