/*
 * Connects the guide editor to its cloud backend through two commands. One forwards a named call
 * with JSON arguments; the other checks an uploaded frame, finds the frame folder and passes both
 * on to the cloud.
 */
#include "app/commands/editor_sop_commands.h"

#include "app/dispatch/command_binding.h"
#include "cloud/cloud.h"
#include "sop/editor_sop/editor_sop.h"

#include <optional>
#include <string>
#include <variant>

namespace vantorix::app::commands {
namespace {

using common::Result;
namespace json = common::json;

constexpr std::string_view kSopIdHeader = "x-sop-id";
constexpr std::string_view kWidthHeader = "x-width";
constexpr std::string_view kHeightHeader = "x-height";
constexpr std::string_view kRoleHeader = "x-role";

Result<json::Value> call(const cloud::Cloud& cloud, std::string name, std::optional<json::Value> args) {
  // Arguments that were left out become a default JSON value, so the callee receives a value in
  // either case.
  return sop::editor_sop_call(cloud, json::Value(std::move(name)), args.value_or(json::Value()));
}

Result<json::Value> frame(const cloud::Cloud& cloud, CommandRequest& request) {
  const RequestHeaders& headers = request.headers;
  const auto* raw = std::get_if<RawBytes>(&request.payload);
  // The check gets a lookup function instead of the request's own header type. A header that is
  // not there becomes an empty optional, and so does a payload that is not raw bytes. Since raw is
  // dereferenced further down, the check has to refuse a request without bytes.
  auto checked = sop::read_frame_request(
      {.header = [&headers](std::string_view name) -> std::optional<std::string> {
         const auto* value = headers.find(name);
         return value ? std::optional<std::string>(*value) : std::nullopt;
       },
       .bytes = raw ? std::optional<std::string_view>(raw->bytes) : std::nullopt});
  if (!checked) return checked.error();
  auto folder = sop::frame_folder();
  if (!folder) return folder.error();
  return sop::editor_sop_frame(cloud, *checked, raw->bytes, *folder);
}

}  // namespace

std::vector<CommandSpec> editor_sop_commands() {
  constexpr auto cloud_state = state<cloud::Cloud>("Cloud");
  std::vector<CommandSpec> rows;
  rows.push_back(task("editor_sop_call", &call, cloud_state, arg<std::string>("call"), optional_arg<json::Value>("args")).blocking());
  rows.push_back(task("editor_sop_frame", &frame, cloud_state, raw_request)
                     .reads_headers({kSopIdHeader, kWidthHeader, kHeightHeader, kRoleHeader})
                     .blocking());
  return rows;
}

}  // namespace vantorix::app::commands
