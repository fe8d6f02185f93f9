/*
 * Lets an absent key through as a successful nullptr, which read_required turns into a failure and
 * read_optional into an empty value.
 */
#include "app/dispatch/command_arguments.h"

namespace vantorix::app::detail {

common::Result<const common::json::Value*> find_argument(const CommandRequest& request, std::string_view key) {
  const auto* value = std::get_if<common::json::Value>(&request.payload);
  if (value == nullptr) {
    return common::AppError::message(
        command_errors::invalid_args(key, request.name, command_errors::bytes_payload(request.name, key)));
  }
  return value->find(key);
}

}  // namespace vantorix::app::detail
