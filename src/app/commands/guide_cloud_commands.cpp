/*
 * Offers the commands that upload a guide draft to the cloud and look up what is there already.
 * The handlers derive the drafts folder from the library, so callers send only an id, and then
 * pass the work to the cloud module. Beginning an upload, sending an image and saving the guide
 * all receive the same GuideUploadTurns service. The remaining commands report the saved link, the
 * site's status and a guide's picture.
 */
#include "app/commands/guide_cloud_commands.h"

#include "app/dispatch/command_binding.h"
#include "app/dispatch/request_helpers.h"
#include "cloud/cloud.h"
#include "cloud/sharing/guides/cloud_sop_image.h"
#include "cloud/sharing/guides/guide_cloud_save.h"
#include "cloud/sharing/guides/guide_link_file.h"
#include "cloud/sharing/guides/guide_site_status.h"
#include "cloud/sharing/guides/guide_turns.h"
#include "cloud/sharing/guides/guide_upload_asset.h"
#include "cloud/sharing/guides/guide_upload_begin.h"
#include "library/project/library.h"
#include "sop/store/sop_path.h"

#include <optional>
#include <string>
#include <utility>

namespace vantorix::app::commands {
namespace {

using common::Result;

// The drafts live under the library; the interface never passes a path.
std::filesystem::path sops_folder(const library::Library& library) { return library.root() / sop::kSopsFolderName; }

// A link counts here once a save finished: an upload that was begun but never saved is no copy.
Result<std::optional<settings::SopCloudLink>> cloud_link(const library::Library& library, const cloud::Cloud& cloud,
                                                         std::string id) {
  // The id comes from the caller, so it has to pass the path check before a link is looked up in
  // the folder it names.
  auto draft_folder = sop::check_sop_path(sops_folder(library), id);
  if (!draft_folder) return draft_folder.error();
  // The lookup uses the server address in the current settings, so the answer depends on which
  // server is configured. No link, or one without an upload time, gives a successful empty result;
  // only a bad path is an error.
  auto link = cloud::sop_cloud_link_for_server(*draft_folder, cloud::cloud_settings_snapshot(cloud).convex_url);
  if (!link || !link->uploaded_at) return std::optional<settings::SopCloudLink>();
  return link;
}

Result<settings::SopCloudLink> begin(const library::Library& library, const cloud::Cloud& cloud,
                                     cloud::GuideUploadTurns& turns, std::string id, std::string title) {
  return cloud::begin_guide_upload(cloud, turns, sops_folder(library), id, title);
}

Result<std::string> asset(const library::Library& library, const cloud::Cloud& cloud, cloud::GuideUploadTurns& turns,
                          std::string id, std::string asset_id) {
  return cloud::upload_guide_image(cloud, turns, sops_folder(library), id, asset_id);
}

// The braces fill the save request by position: id, document, force, fingerprint. A missing force
// means false, while a missing fingerprint stays absent so that the cloud function can see none
// was sent.
Result<cloud::GuideSaveOutcome> save(const library::Library& library, const cloud::Cloud& cloud,
                                     cloud::GuideUploadTurns& turns, std::string id, common::json::Value document,
                                     std::optional<bool> force, std::optional<std::string> fingerprint) {
  return cloud::save_guide_to_cloud(
      cloud, turns, sops_folder(library),
      {std::move(id), std::move(document), force.value_or(false), std::move(fingerprint)});
}

// Makes an owned string of the status for the reply.
std::string site_status(const cloud::Cloud& cloud) { return std::string(cloud::guide_site_status(cloud)); }

// Only the main window may ask for a picture; the check comes before the cloud is contacted.
Result<RawBytes> sop_image(std::string_view window, const cloud::Cloud& cloud, std::string sop_id, std::string url) {
  if (auto caller = require_main_window(window); !caller) return caller.error();
  auto bytes = cloud::cloud_sop_image(cloud, sop_id, url);
  if (!bytes) return bytes.error();
  return RawBytes{*std::move(bytes)};
}

}  // namespace

std::vector<CommandSpec> guide_cloud_commands() {
  constexpr auto library = state<library::Library>("Library");
  constexpr auto cloud_state = state<cloud::Cloud>("Cloud");
  // The turns are bound with service, unlike the library and the cloud, which are bound with
  // state. The three upload rows below share this binding.
  constexpr auto turns = service<cloud::GuideUploadTurns>("GuideUploadTurns");
  const auto id = arg<std::string>("id");
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("sop_cloud_link", &cloud_link, library, cloud_state, id));
  rows.push_back(task("sop_cloud_begin", &begin, library, cloud_state, turns, id, arg<std::string>("title")).blocking());
  rows.push_back(
      task("sop_cloud_asset", &asset, library, cloud_state, turns, id, arg<std::string>("assetId")).blocking());
  // Only force and fingerprint may be left out; the id and the document must be sent.
  rows.push_back(task("sop_cloud_save", &save, library, cloud_state, turns, id, arg<common::json::Value>("document"),
                      optional_arg<bool>("force"), optional_arg<std::string>("fingerprint"))
                     .blocking());
  rows.push_back(task("sop_site_status", &site_status, cloud_state).blocking());
  rows.push_back(task("cloud_sop_image", &sop_image, calling_window, cloud_state, arg<std::string>("sopId"),
                      arg<std::string>("url"))
                     .byte_reply()
                     .blocking());
  return rows;
}

}  // namespace vantorix::app::commands
