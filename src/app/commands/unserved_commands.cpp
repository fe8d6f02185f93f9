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

ArgumentInfo needs(std::string_view state_name) { return {ArgumentKind::State, state_name, {}}; }
ArgumentInfo required(std::string_view key, std::string_view type) {
  return {ArgumentKind::Required, key, std::string(type)};
}
ArgumentInfo maybe(std::string_view key, std::string_view type) {
  return {ArgumentKind::Optional, key, std::string(type)};
}
const ArgumentInfo kRawBody{ArgumentKind::RawRequest, {}, {}};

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
  rows.push_back(row("sop_cloud_link", Runs::InPlace, {library, cloud, required("id", kText)}));
  rows.push_back(row("sop_cloud_begin", Runs::Task, {library, cloud, required("id", kText), required("title", kText)}));
  rows.push_back(
      row("sop_cloud_asset", Runs::Task, {library, cloud, required("id", kText), required("assetId", kText)}));
  rows.push_back(row("sop_cloud_save", Runs::Task,
                     {library, cloud, required("id", kText), required("document", kAnyJson), maybe("force", kBoolean),
                      maybe("fingerprint", kText)}));
  rows.push_back(row("sop_site_status", Runs::Task, {cloud}));
  rows.push_back(
      row("cloud_sop_image", Runs::Task, {cloud, required("sopId", kText), required("url", kText)}).byte_reply());
  // AI agents and local MCP server
  rows.push_back(row("agent_create_sop", Runs::InPlace, {library}));
  rows.push_back(row("agent_save_sop", Runs::InPlace,
                     {library, required("id", kText), required("document", kAnyJson),
                      maybe("expectedRevision", kUnsigned64), required("summary", kText)}));
  rows.push_back(row("agent_delete_sop", Runs::InPlace, {library, required("id", kText)}));
  rows.push_back(row("write_sop_export", Runs::InPlace,
                     {library, required("id", kText), required("fileName", kText), required("contents", kText)}));
  rows.push_back(
      row("write_sop_export_file", Runs::InPlace, {library, kRawBody}).reads_headers({"sop-id", "file-name"}));
  rows.push_back(row("read_sop_import_file", Runs::InPlace, {required("path", kText)}));
  rows.push_back(row("write_doc_export", Runs::InPlace, {library, kRawBody}).reads_headers({"file-name"}));
  rows.push_back(row("media_cloud_call", Runs::Task, {cloud, required("call", kText), maybe("args", kAnyJson)}));
  rows.push_back(row("bug_cloud_call", Runs::Task, {cloud, required("call", kText), maybe("args", kAnyJson)}));
  rows.push_back(row("doc_cloud_call", Runs::Task, {cloud, required("call", kText), maybe("args", kAnyJson)}));
  rows.push_back(row("doc_fetch_image", Runs::Task, {cloud, required("url", kText)}).byte_reply());
  return rows;
}

}  // namespace vantorix::app::commands
