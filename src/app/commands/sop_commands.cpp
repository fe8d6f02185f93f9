/*
 * Connects the SOP commands to the capture session and to the draft store. The small functions
 * here adapt what a command delivers (state objects, JSON arguments, a raw body with headers) to
 * what the sop functions take, and sop_commands() lists them as rows. Capture commands act on the
 * one SopCapture state, while draft commands derive their folder from the library on each call.
 * Draft ids come from the interface and are passed to the store as they are.
 */
#include "app/commands/sop_commands.h"

#include "app/dispatch/command_binding.h"
#include "app/dispatch/request_helpers.h"
#include "app/startup/application.h"
#include "library/project/library.h"
#include "sop/session/capture_finish.h"
#include "sop/session/session_start.h"
#include "sop/session/sop_capture.h"
#include "sop/store/asset_store.h"
#include "sop/store/draft_store.h"
#include "sop/store/sop_path.h"
#include "sop/store/store_lock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantorix::app::commands {
namespace {

// The commands that the interface's contract gives no state object reach it through the
// application; it is registered at start-up, so a missing one is a program error.
sop::SopCapture& capture_of(Application& app) { return *app.states().find<sop::SopCapture>(); }

// An absent withoutAccessibility is passed on as absent, not turned into false, so the session can
// tell the two apart.
common::Result<sop::SopCaptureState> start(Application& app, std::optional<bool> without_accessibility) {
  return sop::start_sop_capture(capture_of(app), without_accessibility);
}
common::Result<bool> request_accessibility(Application& app) { return sop::request_sop_accessibility(capture_of(app)); }
common::Result<bool> request_input_monitoring(Application& app) {
  return sop::request_sop_input_monitoring(capture_of(app));
}
common::Result<std::optional<std::string>> finish(Application& app) { return sop::open_captured_sop(capture_of(app)); }
common::Result<void> discard(Application& app) { return sop::discard_sop_capture_command(capture_of(app)); }

// The drafts live under the library; the interface never passes a path.
std::filesystem::path sops_folder(const library::Library& library) { return library.root() / sop::kSopsFolderName; }

std::vector<sop::SopDraftSummary> list_drafts(const library::Library& library) {
  return sop::list_sop_drafts(sops_folder(library));
}
common::Result<sop::SopDraftReply> get_draft(const library::Library& library, std::string id) {
  return sop::get_sop_draft(sops_folder(library), id);
}
// The store lock is the agents' save's too, so it sits in the registry beside the other states.
common::Result<std::uint64_t> save_document(Application& app, const library::Library& library, std::string id,
                                            common::json::Value document, std::optional<std::uint64_t> base_revision,
                                            std::optional<bool> overwrite) {
  // An absent overwrite counts as false, so replacing has to be asked for. An absent base revision
  // stays absent and is not confused with revision 0.
  return sop::save_sop_document(
      sops_folder(library), *app.states().find<sop::SopStoreTurn>(),
      {.id = id, .document = document, .base_revision = base_revision, .overwrite = overwrite.value_or(false)});
}
// Takes the whole request because the asset's bytes are the body, which leaves no room for JSON
// arguments; the ids travel in headers instead.
common::Result<std::string> write_asset(const library::Library& library, CommandRequest& request) {
  const RequestHeaders& headers = request.headers;
  // Null when the payload is not raw bytes. The store then gets no bytes at all, which differs
  // from an empty body that was really sent.
  const auto* raw = std::get_if<RawBytes>(&request.payload);
  // The header lambda and the byte view both point into the request, which outlives this call;
  // neither may be kept for later use.
  return sop::write_sop_asset(sops_folder(library),
                              {.header = [&headers](std::string_view name) -> std::optional<std::string> {
                                 // The error from required_header is dropped here: the store
                                 // learns only that the header gave no value, and its own result
                                 // is what the caller sees.
                                 auto value = required_header(headers, name);
                                 if (!value) return std::nullopt;
                                 return *std::move(value);
                               },
                               .bytes = raw ? std::optional<std::string_view>(raw->bytes) : std::nullopt});
}
// The bytes are moved into RawBytes to match the byte_reply() on this command's row; a failed read
// returns the store's error unchanged.
common::Result<RawBytes> read_asset(const library::Library& library, std::string id, std::string asset_id) {
  auto bytes = sop::read_sop_asset(sops_folder(library), id, asset_id);
  if (!bytes) return bytes.error();
  return RawBytes{*std::move(bytes)};
}
common::Result<void> delete_draft(const library::Library& library, std::string id) {
  return sop::delete_sop_draft(sops_folder(library), library.trash(), id);
}

}  // namespace

std::vector<CommandSpec> sop_commands() {
  constexpr auto capture = state<sop::SopCapture>("SopCapture");
  constexpr auto library = state<library::Library>("Library");
  // Shared by the four draft rows that name a draft through an argument; write_sop_asset takes its
  // id from a header instead.
  const auto id = arg<std::string>("id");
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("sop_capture_state", &sop::sop_capture_state, capture));
  // This row and the next two name only the application, so the table does not show that they need
  // SopCapture; capture_of() finds it when they run.
  rows.push_back(in_place("start_sop_capture", &start, application, optional_arg<bool>("withoutAccessibility")));
  rows.push_back(in_place("request_sop_accessibility", &request_accessibility, application));
  rows.push_back(in_place("request_sop_input_monitoring", &request_input_monitoring, application));
  rows.push_back(in_place("pause_sop_capture", &sop::pause_sop_capture, capture, arg<bool>("paused")));
  rows.push_back(in_place("delete_last_sop_step", &sop::delete_last_sop_step, capture));
  // Both wait for the capture's threads to drain, up to 6 s of text recognition.
  rows.push_back(task("finish_sop_capture", &finish, application).blocking());
  rows.push_back(task("discard_sop_capture", &discard, application).blocking());
  rows.push_back(in_place("sop_settings", &sop::sop_settings, capture));
  rows.push_back(
      in_place("save_sop_settings", &sop::save_sop_settings, capture, arg<settings::SopSettings>("settings")));
  rows.push_back(in_place("list_sop_drafts", &list_drafts, library));
  rows.push_back(in_place("get_sop_draft", &get_draft, library, id));
  // The descriptors follow save_document's parameters one for one. The store lock is not among
  // them, since the function looks it up itself.
  rows.push_back(in_place("save_sop_document", &save_document, application, library, id,
                          arg<common::json::Value>("document"), optional_arg<std::uint64_t>("baseRevision"),
                          optional_arg<bool>("overwrite")));
  rows.push_back(in_place("write_sop_asset", &write_asset, library, raw_request)
                     .reads_headers({sop::kSopIdHeader, sop::kAssetIdHeader}));
  rows.push_back(in_place("read_sop_asset", &read_asset, library, id, arg<std::string>("assetId")).byte_reply());
  rows.push_back(in_place("delete_sop_draft", &delete_draft, library, id));
  return rows;
}

}  // namespace vantorix::app::commands
