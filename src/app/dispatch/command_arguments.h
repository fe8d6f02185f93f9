#pragma once

#include "app/dispatch/command_errors.h"
#include "app/dispatch/command_request.h"
#include "app/startup/state_registry.h"
#include "common/json/json.h"
#include "common/result.h"

#include <optional>
#include <string_view>
#include <utility>

// How the dispatcher reads each kind of argument, with the shell's failure texts. A failure is a
// Message whose text is the whole reply.
namespace vantorix::app {

namespace detail {

// The member under `key`, or nullptr when the payload has no such key (a payload that is not an
// object has none). Fails when the payload is bytes.
common::Result<const common::json::Value*> find_argument(const CommandRequest& request, std::string_view key);

}  // namespace detail

// A required value: absent fails with the missing-key reason; null is read as the type (so only
// an argument of type json::Value accepts it).
template <class T>
common::Result<T> read_required(const CommandRequest& request, std::string_view key) {
  auto member = detail::find_argument(request, key);
  if (!member) return member.error();
  if (*member == nullptr) {
    return common::AppError::message(
        command_errors::invalid_args(key, request.name, command_errors::missing_key(request.name, key)));
  }
  auto value = common::json::from_value<T>(**member);
  if (!value) return common::AppError::message(command_errors::invalid_args(key, request.name, value.error().message()));
  return std::move(*value);
}

// An optional value: absent or null gives none.
template <class T>
common::Result<std::optional<T>> read_optional(const CommandRequest& request, std::string_view key) {
  auto member = detail::find_argument(request, key);
  if (!member) return member.error();
  if (*member == nullptr || (*member)->is_null()) return std::optional<T>();
  auto value = common::json::from_value<T>(**member);
  if (!value) return common::AppError::message(command_errors::invalid_args(key, request.name, value.error().message()));
  return std::optional<T>(std::move(*value));
}

// A state object by its type; commands never create one.
template <class T>
common::Result<Managed<T>*> read_state(StateRegistry& states, const CommandRequest& request, std::string_view key) {
  if (auto* found = states.find<T>()) return found;
  return common::AppError::message(command_errors::state_not_managed(key, request.name));
}

}  // namespace vantorix::app
