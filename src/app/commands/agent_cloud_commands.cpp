/*
 * Binds command names to the agents' backend calls and article images. The three call commands
 * each pair an enum with its operation table and go through call_from, which picks the row and
 * runs it with the cloud state. The image commands fetch one picture as raw bytes or a list of
 * them as a batch held by DocExportImages, which is freed by its id through
 * release_doc_export_images.
 */
#include "app/commands/agent_cloud_commands.h"

#include "agents/cloud_calls.h"
#include "agents/doc_export_images.h"
#include "agents/doc_image_fetch.h"
#include "app/dispatch/command_binding.h"
#include "cloud/cloud.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantorix::app::commands {
namespace {

namespace json = common::json;

// The enumerator's value is the row index: a call with value 2 runs table[2]. The rows of each
// table must therefore stand in the order of its enum, with a row for each enumerator; reordering
// only one side would run a different operation.
template <class Call>
common::Result<json::Value> call_from(std::span<const agents::CloudOperation> table, const cloud::Cloud& cloud,
                                      Call call, const json::Value& arguments) {
  return agents::call_cloud_operation(cloud, table[static_cast<std::size_t>(call)], arguments);
}

common::Result<json::Value> media_cloud_call(const cloud::Cloud& cloud, agents::MediaCall call,
                                             std::optional<json::Value> args) {
  // Left-out arguments become a JSON null, so the operation always receives a value.
  return call_from(agents::media_operations(), cloud, call, args.value_or(nullptr));
}
common::Result<json::Value> bug_cloud_call(const cloud::Cloud& cloud, agents::BugCall call,
                                           std::optional<json::Value> args) {
  return call_from(agents::bug_operations(), cloud, call, args.value_or(nullptr));
}
common::Result<json::Value> doc_cloud_call(const cloud::Cloud& cloud, agents::DocCall call,
                                           std::optional<json::Value> args) {
  return call_from(agents::doc_operations(), cloud, call, args.value_or(nullptr));
}

common::Result<RawBytes> doc_fetch_image(const cloud::Cloud& cloud, std::string url) {
  auto bytes = agents::fetch_doc_image(cloud.http(), url);
  if (!bytes) return bytes.error();
  // Moves the picture's buffer into the reply instead of copying it.
  return RawBytes{*std::move(bytes)};
}

common::Result<agents::ExportImageBatch> doc_export_images(const cloud::Cloud& cloud, agents::DocExportImages& images,
                                                           const std::vector<std::string>& urls) {
  // Passing the download in as a callable gives batch pictures the same fetch as doc_fetch_image.
  return images.fetch(urls, [&cloud](std::string_view url) { return agents::fetch_doc_image(cloud.http(), url); });
}

void release_doc_export_images(agents::DocExportImages& images, const std::string& batch_id) {
  images.release(batch_id);
}

}  // namespace

std::vector<CommandSpec> agent_cloud_commands() {
  // The local name does not get in the way of cloud::Cloud, because a name before :: is looked up
  // only among namespaces and types. Below, each descriptor supplies the function parameter at the
  // same position, so the two orders must match.
  constexpr auto cloud = state<cloud::Cloud>("Cloud");
  std::vector<CommandSpec> rows;
  rows.push_back(task("media_cloud_call", &media_cloud_call, cloud, arg<agents::MediaCall>("call"),
                      optional_arg<json::Value>("args")));
  rows.push_back(
      task("bug_cloud_call", &bug_cloud_call, cloud, arg<agents::BugCall>("call"), optional_arg<json::Value>("args")));
  rows.push_back(
      task("doc_cloud_call", &doc_cloud_call, cloud, arg<agents::DocCall>("call"), optional_arg<json::Value>("args")));
  // byte_reply() goes with the RawBytes result, where the other rows return JSON, a batch or
  // nothing.
  rows.push_back(task("doc_fetch_image", &doc_fetch_image, cloud, arg<std::string>("url")).byte_reply().blocking());
  rows.push_back(task("doc_export_images", &doc_export_images, cloud, state<agents::DocExportImages>("DocExportImages"),
                      arg<std::vector<std::string>>("urls"))
                     .blocking());
  // Freeing a batch of tens of megabytes takes milliseconds: on the pool, off the workers.
  rows.push_back(task("release_doc_export_images", &release_doc_export_images,
                      state<agents::DocExportImages>("DocExportImages"), arg<std::string>("batchId"))
                     .blocking());
  return rows;
}

}  // namespace vantorix::app::commands
